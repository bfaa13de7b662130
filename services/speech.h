#pragma once

#include "services/sound.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextToSpeech;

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

// The speech engines to try, best first, of those Qt has: the desktop's speech-dispatcher (the voice
// the person chose) when it runs, then flite, which speaks offline.
QStringList SpeechEngineOrder(const QStringList& available, bool desktopRunsSpeechDispatcher);

// Whether the desktop session has a speech-dispatcher listening; looked up without starting one.
bool DesktopRunsSpeechDispatcher();

// The flite voice and rate nearest the built-in spoken sounds, which the asset generator makes
// with flite's "rms" voice at its own pace.
inline constexpr const char* FliteVoiceName = "rms";
inline constexpr double FliteRate = 0.0;

// A speech engine ready to speak, and the factor its volume is scaled by to match the built-in
// sounds; no engine when none could be started.
struct SpeechEngine {
    SpeechEngine();
    SpeechEngine(std::unique_ptr<QTextToSpeech> engine, double gain);
    SpeechEngine(SpeechEngine&&) noexcept;
    SpeechEngine& operator=(SpeechEngine&&) noexcept;
    ~SpeechEngine();
    std::unique_ptr<QTextToSpeech> pEngine;
    double dblGain = 1.0;
};

// The first engine of SpeechEngineOrder that starts, with flite's voice and rate set; without one,
// one line under twindle.speech. Call it on the thread that is to speak.
SpeechEngine MakeSpeechEngine();
using SpeechEngineMaker = std::function<SpeechEngine()>;

// The real service over Qt's text-to-speech, on a thread of its own that starts, and makes the
// engine, at the first text; silent when no engine can be made.
std::unique_ptr<SpeechService> MakeSpeechService(SpeechEngineMaker make = MakeSpeechEngine);
