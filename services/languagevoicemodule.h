#pragma once

#include "services/speechmodule.h"

#include <QString>
#include <QtPlugin>

// What the language voice module hands the game: the game's own voice in a language other than
// English (espeak-ng and its voices), for where no speech-dispatcher runs. English stays flite's
// "rms" voice of the speech module, the voice the built-in recordings were made with.
class LanguageVoiceModule {
public:
    virtual ~LanguageVoiceModule() = default;
    // A voice for the language (a BCP 47 tag: "de", "fr", "pt-BR", "ru", "ar"), or null when there
    // is none for it. Made, used and released on the speech thread only, one voice at a time.
    virtual TextVoice* MakeVoice(const QString& language) = 0;
};
// The version changes with any change to the class above.
Q_DECLARE_INTERFACE(LanguageVoiceModule, "org.twindle.LanguageVoice/1")

// Where the language voice module is looked for; TWINDLE_LANGUAGE_VOICE_MODULE, when set, names
// the only file tried.
QStringList LanguageVoiceModuleCandidates(const QString& programFolder);
// Loads it once for the whole process, or null (with a line under twindle.speech for each
// candidate refused). Never unloaded.
LanguageVoiceModule* LoadLanguageVoiceModule(const QString& programFolder);
