#pragma once

#include <QString>

#include <functional>

class frmArena;

// What a caller other than the game's own main() changes in the real start-up.
struct RunOptions {
    // The settings file; empty for the one the game uses (Settings::DefaultPath).
    QString SettingsPath;
    // Runs once the window is shown, before the event loop starts: a benchmark's watcher, a test's driver.
    std::function<void(frmArena&)> Shown;
    // Ends the program with the event loop's result while the application still exists. Empty
    // for EndProgram, which leaves without the audio library's teardown; a caller that wants that
    // teardown returns instead.
    std::function<void(int)> End;
};

// The game as the desktop runs it: the application with its names, the sound service, the main
// window on the desktop's seams, the desktop's end requests and the event loop. Returns the event
// loop's result only when the options' End returns.
int RunGame(int& argc, char** argv, const RunOptions& options = {});
