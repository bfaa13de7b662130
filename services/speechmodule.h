#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <cstdint>
#include <vector>

// A text made into speech: 16-bit mono samples at their rate; no samples when nothing could be said.
struct SpokenSamples {
    std::vector<int16_t> samples;
    int rate = 0;
};

// What the speech module makes: the game's offline voice, flite's "rms" voice at its own pace (the
// voice the asset generator speaks the built-in letters, numbers and words with), turning a text
// into samples. Made, used and released on the speech thread only.
class TextVoice {
public:
    virtual ~TextVoice() = default;
    // The samples of a text given as UTF-8; takes some tens of milliseconds for a short text.
    virtual SpokenSamples Speak(const QByteArray& text) = 0;
};

// What the speech module hands the game.
class OwnVoiceModule {
public:
    virtual ~OwnVoiceModule() = default;
    // The voice, or null when it could not be made.
    virtual TextVoice* MakeVoice() = 0;
};
// The version changes with any change to the two classes above.
Q_DECLARE_INTERFACE(OwnVoiceModule, "org.twindle.OwnVoice/1")

// Where the speech module is looked for, in the order of every module of the game. The environment
// variable TWINDLE_SPEECH_MODULE, when set, names the only file tried.
QStringList SpeechModuleCandidates(const QString& programFolder);

// Loads the speech module once for the whole process and returns it, or null (with a line under
// twindle.speech for each candidate refused) when no candidate loads. The module is never unloaded.
OwnVoiceModule* LoadSpeechModule(const QString& programFolder);
