// The game's start-up as the player meets it: the game's own RunGame, as the program's main() runs it,
// with the real clock, pause, sound and settings, closed right after the in-play screen's first
// paint, and the process ended as the program ends it. The settings file is the first argument,
// so that a run never touches the player's own. A second argument keeps the window up that many
// milliseconds after its first frame before it closes, so that what starts after the first frame
// (the record, a school's sender) is running when the game quits.
#include "arena/frmarena.h"
#include "app/rungame.h"

#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
    RunOptions options;
    if (argc > 1) options.SettingsPath = QString::fromLocal8Bit(argv[1]);
    const int linger = argc > 2 ? std::atoi(argv[2]) : 0;
    // Closed at once when the window says its first frame is drawn, before what waits for that frame.
    options.Shown = [linger](frmArena& arena) {
        QObject::connect(&arena, &RoomHost::FirstFrameShown, &arena, [&arena, linger] {
            if (linger > 0)
                QTimer::singleShot(linger, &arena, [&arena] { arena.close(); });
            else
                arena.close();
        });
    };
    return RunGame(argc, argv, options);
}
