/*
 * Loads the sound module's library and hands back its path, player factory and library handle
 * together. LoadSoundModule runs Load on its first call; Load tries the candidate files in order
 * and, when none works, logs where it looked and returns an empty result.
 */
#include "services/soundmodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"

#include <QCoreApplication>
#include <QLibrary>

QStringList SoundModuleCandidates(const QString& programFolder) {
    return ModuleCandidates({"TWINDLE_SOUND_MODULE", TWINDLE_SOUND_MODULE_FILE, TWINDLE_SOUND_MODULE_FROM_PROGRAM,
                             TWINDLE_SOUND_MODULE_BUILT, TWINDLE_SOUND_MODULE_INSTALLED},
                            programFolder);
}

namespace {

SoundModule Load(const QString& programFolder) {
    // Left loaded to the end of the process: its players and the sound server's client live on.
    const LoadedModule module = LoadFirstModule(SoundModuleCandidates(programFolder), SinkPlayerFactoryName);
    if (module.pLibrary)
        return {module.pLibrary->fileName(), reinterpret_cast<SinkPlayerFactory>(module.fnEntry), module.pLibrary};
    qCInfo(lcSound) << "no sound module could be loaded, the game plays silently; looked for"
                    << SoundModuleCandidates(programFolder);
    return {};
}

} // namespace

const SoundModule& LoadSoundModule(const QString& programFolder) {
    // The folder given by the first call decides; later calls ignore theirs. A failed load is kept
    // as well and not tried again.
    static const SoundModule module = Load(programFolder);
    return module;
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}
