// The game's start-up as the player meets it: the game's own RunGame, as the program's main() runs it,
// with the real clock, pause, sound and settings, closed right after the in-play screen's first
// paint, and the process ended as the program ends it. The settings file is the first argument,
// so that a run never touches the player's own.
#include "bench/firstpaint.h"
#include "arena/frmarena.h"
#include "app/rungame.h"

#include <memory>

int main(int argc, char** argv) {
    RunOptions options;
    if (argc > 1) options.SettingsPath = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<FirstPaint> filter;
    options.Shown = [&filter](frmArena& arena) {
        filter = std::make_unique<FirstPaint>(&arena);
        arena.centralWidget()->installEventFilter(filter.get());
    };
    return RunGame(argc, argv, options);
}
