#include "desktopseams.h"
#include "endprogram.h"
#include "endrequests.h"
#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Twindle"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.twindle.Twindle"));
    int rc = 0;
    // Left to the end of the process: the audio library can trip over its own teardown.
    auto* sound = new AudioSinkSound;
    {
        frmArena arena(DesktopSeams(*sound, Settings::DefaultPath()));
        // Logging out, a closed terminal or Ctrl+C close the window as Quit Playing does.
        EndRequests endRequests;
        QObject::connect(&endRequests, &EndRequests::Requested, &arena, [&arena] { arena.close(); });
        // The window carries the program icon already; the application takes the same one.
        QApplication::setWindowIcon(arena.windowIcon());
        arena.show();
        rc = app.exec();
    }
    // The window's close has written the settings and stopped the sound; the process ends here,
    // without the audio library's teardown.
    EndProgram(rc);
}
