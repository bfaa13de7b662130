#include "services/speechmodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"
#include "modules/twindle_flite_voice.h"

QStringList SpeechModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(OwnVoicePlaces, programFolder);
}

namespace {

TypedModule<OwnVoiceModule> Load(const QString& programFolder) {
    // Left loaded to the end of the process, as the voice it makes may live that long.
    return LoadFirstModuleOf<OwnVoiceModule>(SpeechModuleCandidates(programFolder), {},
                           [](const QString& path, const QString& why) {
                               qCInfo(lcSpeech) << "the speech module" << path << "could not be loaded:" << why;
                           });
}

} // namespace

OwnVoiceModule* LoadSpeechModule(const QString& programFolder) {
    static const TypedModule<OwnVoiceModule> module = Load(programFolder);
    return module.plugin;
}
