#pragma once

#include "services/sound.h"
#include "services/speechmodule.h"
#include "services/speechvoice.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Says the game's texts aloud in the background, one at a time: a new text cuts off the one being
// said. Every call returns at once; the voice is never waited for.
class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Starts saying text, cutting off what is being said; with sound off it says nothing.
    virtual void Say(const QString& text) = 0;
    // Cuts off what is being said.
    virtual void Hush() = 0;
    // With sound off nothing is said, and what is being said stops.
    virtual void SetSoundOn(bool on) = 0;
    // The player's volume from 0 to 1; the voice is brought to the built-in sounds' loudness from it.
    virtual void SetVolume(double volume) = 0;
    // Starts the engine now, in the background, so that the first text need not wait for it.
    virtual void Prepare() {}
    // At the end of the program: cuts off what is being said and lets the voice go, waiting a
    // moment at most; nothing is said afterwards.
    virtual void End() {}
};

// The most of a text the voice is given, whatever its source: a word card's or a notice's length
// and then some, in code points and in UTF-8 bytes.
inline constexpr qsizetype MaxSaidCodePoints = 400;
inline constexpr qsizetype MaxSaidBytes = 1600;

// text cut to those bounds at a grapheme boundary; a single grapheme longer than a bound (a letter
// under thousands of marks) keeps its first code point only.
QString SayableText(const QString& text);

// A tile's sound cuts off what is being said: wraps the sound service and hushes the speech
// before each sound starts or is stopped.
class SpeechCuttingSound final : public SoundService {
public:
    SpeechCuttingSound(SoundService& sound, SpeechService& speech) : rSound(sound), rSpeech(speech) {}
    void PlayWave(const QString& name) override {
        rSpeech.Hush();
        rSound.PlayWave(name);
    }
    void StopWave() override {
        rSpeech.Hush();
        rSound.StopWave();
    }

private:
    SoundService& rSound;
    SpeechService& rSpeech;
};

using SpeechEngine = std::unique_ptr<SpeechVoice>;

// The voices to try, best first: the desktop's speech-dispatcher (the voice the person chose) when
// it runs, then the game's own offline voice, "flite".
QStringList SpeechEngineOrder(bool desktopRunsSpeechDispatcher);

// Whether the desktop session has a speech-dispatcher that takes a connection, at SPEECHD_ADDRESS
// or at its socket in the session's runtime folder, within a short wait; a socket file left by one
// that has ended does not count. Never starts one.
bool DesktopRunsSpeechDispatcher();

// The desktop's speech-dispatcher through its own client library, in the desktop voice module
// (desktopvoice.h), never starting one; none when it does not answer or the module cannot be
// loaded. When the server goes away the voice is silent, with one line under twindle.speech, and
// speaks again once a server answers.
SpeechEngine MakeDesktopVoice();

// The game's own voice: a TextVoice's samples brought to the built-in sounds' loudness, the quiet
// before the first word cut short, scaled by the volume, and played on output, which a new text or
// a cut silences.
SpeechEngine MakeSampleVoice(std::unique_ptr<TextVoice> voice, std::unique_ptr<AudioOutput> output);

// The game's own voice from the speech module (flite's "rms" voice, the speaker of the built-in
// letters and numbers) on the desktop's audio output; none when the module cannot be loaded.
SpeechEngine MakeOwnVoice();

// The first voice of SpeechEngineOrder that starts; without one, one line under twindle.speech.
// Call it on the thread that is to speak.
SpeechEngine MakeSpeechEngine();
using SpeechEngineMaker = std::function<SpeechEngine()>;

// The real service, on a thread of its own that starts, and makes the voice, at the first text or
// Prepare; silent when no voice can be made.
std::unique_ptr<SpeechService> MakeSpeechService(SpeechEngineMaker make = MakeSpeechEngine);
