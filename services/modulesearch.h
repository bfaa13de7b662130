#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <functional>

// Where the game looks for one of its modules (the sound output, the Progress window, the
// own-sets tools), all in the same order.
struct ModulePlaces {
    const char* Variable;     // an environment variable that, when set, names the only file tried
    const char* File;         // the module's file name
    const char* FromProgram;  // where an install puts it, relative to the program's folder
    const char* Built;        // where the build made it
    const char* Installed;    // where an install puts it under the configured prefix
};

// The files to try, in order: beside the program, the install folder seen from the program, the
// build tree, the configured install folder; each once. The build tree comes before the configured
// install folder, so that a build never runs an older installed module.
QStringList ModuleCandidates(const ModulePlaces& places, const QString& programFolder);

// A module as this process loaded it: its library, kept loaded to the end of the process (and
// reachable, for the leak checker), and the entry it exports; none when no candidate could be used.
struct LoadedModule {
    QLibrary* pLibrary = nullptr;
    QFunctionPointer fnEntry = nullptr;
};

// Loads the first of candidates that is a file, loads with hints and exports entry. Each that is a
// file but cannot be used is told to cannotUse, when given, with the loader's reason.
LoadedModule LoadFirstModule(const QStringList& candidates, const char* entry, QLibrary::LoadHints hints = {},
                             const std::function<void(const QString& path, const QString& why)>& cannotUse = {});
