#include "services/speechmodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"

#include <QFileInfo>
#include <QLibrary>

QStringList SpeechModuleCandidates(const QString& programFolder) {
    return ModuleCandidates({"TWINDLE_SPEECH_MODULE", TWINDLE_SPEECH_MODULE_FILE, TWINDLE_SOUND_MODULE_FROM_PROGRAM,
                             TWINDLE_SPEECH_MODULE_BUILT, TWINDLE_SOUND_MODULE_INSTALLED},
                            programFolder);
}

namespace {

// The module as this process loaded it, kept to the end of the process.
struct SpeechModule {
    QLibrary* pLibrary = nullptr;
    TextVoiceFactory fnMake = nullptr;
};

SpeechModule Load(const QString& programFolder) {
    for (const QString& path : SpeechModuleCandidates(programFolder)) {
        if (!QFileInfo(path).isFile()) continue;
        // Left loaded to the end of the process, as the voice it makes may live that long.
        auto* library = new QLibrary(path);
        if (library->load()) {
            if (auto make = reinterpret_cast<TextVoiceFactory>(library->resolve(TextVoiceFactoryName)))
                return {library, make};
            library->unload();
        }
        qCInfo(lcSpeech) << "the speech module" << path << "could not be loaded:" << library->errorString();
        delete library;
    }
    return {};
}

} // namespace

TextVoiceFactory LoadSpeechModule(const QString& programFolder) {
    static const SpeechModule module = Load(programFolder);
    return module.fnMake;
}
