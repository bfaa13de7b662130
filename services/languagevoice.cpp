#include "services/languagevoicemodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"
#include "modules/twindle_espeak_voice.h"

QStringList LanguageVoiceModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(LanguageVoicePlaces, programFolder);
}

LanguageVoiceModule* LoadLanguageVoiceModule(const QString& programFolder) {
    // Left loaded to the end of the process, as the voice it makes may live that long.
    static const TypedModule<LanguageVoiceModule> module = LoadFirstModuleOf<LanguageVoiceModule>(
        LanguageVoiceModuleCandidates(programFolder), {}, [](const QString& path, const QString& why) {
            qCInfo(lcSpeech) << "the language voice module" << path << "could not be loaded:" << why;
        });
    return module.plugin;
}
