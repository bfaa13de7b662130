// The game's start-up as the player meets it: the window built as the program's main() builds it,
// with the real clock, pause, sound and settings, closed right after the in-play screen's first
// paint, and the process ended as the program ends it. The settings file is the first argument,
// so that a run never touches the player's own.
#include "desktopseams.h"
#include "endprogram.h"
#include "firstpaint.h"
#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int rc = 0;
    auto* sound = new AudioSinkSound;
    {
        frmArena arena(DesktopSeams(*sound, argc > 1 ? QString::fromLocal8Bit(argv[1]) : Settings::DefaultPath()));
        FirstPaint filter(&arena);
        arena.centralWidget()->installEventFilter(&filter);
        arena.show();
        rc = app.exec();
    }
    EndProgram(rc);
}
