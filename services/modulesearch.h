#pragma once

#include <QString>
#include <QStringList>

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
