// The desktop's speech-dispatcher, through the desktop voice module loaded at the first text.
#include "services/desktopvoice.h"

#include "services/logging.h"
#include "services/modulesearch.h"
#include "services/speech.h"
#include "services/soundmodule.h"
#include "modules/twindle_desktop_voice.h"

QStringList DesktopVoiceModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(DesktopVoicePlaces, programFolder);
}

namespace {

TypedModule<DesktopVoiceModule> Load(const QString& programFolder) {
    // Left loaded to the end of the process, as the voice it makes may live that long.
    return LoadFirstModuleOf<DesktopVoiceModule>(DesktopVoiceModuleCandidates(programFolder), {},
                                                 [](const QString& path, const QString& why) {
                                                     qCInfo(lcSpeech) << "the desktop voice module" << path
                                                                      << "could not be loaded:" << why;
                                                 });
}

} // namespace

DesktopVoiceModule* LoadDesktopVoiceModule(const QString& programFolder) {
    static const TypedModule<DesktopVoiceModule> module = Load(programFolder);
    return module.plugin;
}

SpeechEngine MakeDesktopVoice() {
    DesktopVoiceModule* module = LoadDesktopVoiceModule(ProgramFolder());
    if (!module) {
        qCInfo(lcSpeech) << "speech-dispatcher cannot be reached without the desktop voice module; looked for"
                         << DesktopVoiceModuleCandidates(ProgramFolder());
        return nullptr;
    }
    QString why;
    SpeechEngine voice(module->MakeVoice(DesktopRunsSpeechDispatcher, why));
    if (!voice) qCInfo(lcSpeech) << "speech-dispatcher does not take the game's connection:" << why;
    return voice;
}
