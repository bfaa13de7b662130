#pragma once

#include "services/sound.h"
#include "services/speechmodule.h"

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
};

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

// A voice ready to speak; made, driven and released on the speech thread only.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Starts saying text at volume (0 to 1), cutting off what is being said. A voice that takes a
    // while to make the text asks stillWanted before it starts: a later call may have replaced it.
    virtual void Say(const QString& text, double volume, const std::function<bool()>& stillWanted) = 0;
    // Cuts off what is being said.
    virtual void Stop() = 0;
};
using SpeechEngine = std::unique_ptr<SpeechVoice>;

// The voices to try, best first: the desktop's speech-dispatcher through Qt (the voice the person
// chose) when Qt has its engine and it runs, then the game's own offline voice, "flite".
QStringList SpeechEngineOrder(const QStringList& qtEngines, bool desktopRunsSpeechDispatcher);

// Whether the desktop session has a speech-dispatcher listening; looked up without starting one.
bool DesktopRunsSpeechDispatcher();

// The desktop's speech-dispatcher through Qt's text-to-speech; none when it cannot start.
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
