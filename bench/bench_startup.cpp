// The game's start-up as the player meets it: the game's own RunGame, as the program's main() runs it,
// with the real clock, pause, sound and settings, closed right after the in-play screen's first
// paint, and the process ended as the program ends it. The settings file is the first argument,
// so that a run never touches the player's own.
#include "arena/frmarena.h"
#include "app/rungame.h"

int main(int argc, char** argv) {
    RunOptions options;
    if (argc > 1) options.SettingsPath = QString::fromLocal8Bit(argv[1]);
    // Closed at once when the window says its first frame is drawn, before what waits for that frame.
    options.Shown = [](frmArena& arena) {
        QObject::connect(&arena, &RoomHost::FirstFrameShown, &arena, [&arena] { arena.close(); });
    };
    return RunGame(argc, argv, options);
}
