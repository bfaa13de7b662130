#pragma once

#include "services/modulesearch.h"
#include "services/sinkplayer.h"

#include <QString>
#include <QStringList>

// The sound module as this process loaded it: its file and what it makes, or an empty path and
// none when it could be neither found nor loaded (or is of another version), and the game stays silent.
using SoundModule = TypedModule<SoundOutputModule>;

// Where the module is looked for, in order: beside the program, where an install puts it (from the
// program's folder, then from the configured prefix), and where the build made it. The environment
// variable TWINDLE_SOUND_MODULE, when set, names the only file tried.
QStringList SoundModuleCandidates(const QString& programFolder);

// Loads the module once for the whole process, from the first candidate that loads and exports the
// sound output of this version; later calls return the same. The module is never unloaded.
const SoundModule& LoadSoundModule(const QString& programFolder);

// The folder of the running program, or an empty string before the application object exists.
QString ProgramFolder();
