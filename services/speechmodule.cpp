/*
 * Finds the speech module among the candidate paths, loads it and hands out its exported function
 * as a factory. A candidate that fails is logged and the search goes on.
 */
#include "services/speechmodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"


QStringList SpeechModuleCandidates(const QString& programFolder) {
    return ModuleCandidates({"TWINDLE_SPEECH_MODULE", TWINDLE_SPEECH_MODULE_FILE, TWINDLE_SOUND_MODULE_FROM_PROGRAM,
                             TWINDLE_SPEECH_MODULE_BUILT, TWINDLE_SOUND_MODULE_INSTALLED},
                            programFolder);
}

namespace {

LoadedModule Load(const QString& programFolder) {
    // Left loaded to the end of the process, as the voice it makes may live that long.
    return LoadFirstModule(SpeechModuleCandidates(programFolder), TextVoiceFactoryName, {},
                           [](const QString& path, const QString& why) {
                               qCInfo(lcSpeech) << "the speech module" << path << "could not be loaded:" << why;
                           });
}

} // namespace

TextVoiceFactory LoadSpeechModule(const QString& programFolder) {
    // The static is set by the first call alone, even when threads race for it, so a later call
    // gets the same module whatever folder it passes.
    static const LoadedModule module = Load(programFolder);
    return reinterpret_cast<TextVoiceFactory>(module.fnEntry);
}
