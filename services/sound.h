#pragma once

#include "assets/catalogue.h"
#include "services/wavesamples.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// Plays one built-in sound at a time in the background and stops it on request.
class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts the WAVE asset of that name from a fresh copy, cutting off the sound that plays.
    virtual void PlayWave(const QString& name) = 0;
    // Silences whatever is playing, synchronously.
    virtual void StopWave() = 0;
};

// The platform's sound output as the service uses it: one sound at a time, played from memory.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Cuts off the sound that plays and starts the samples of wave inside image, returning at once.
    // The output reads image until its next Start or Stop has returned, and keeps no share of it.
    virtual void Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) = 0;
    // Silences the sound that plays and returns when it is silent.
    virtual void Stop() = 0;
};

// The desktop's default audio output through Qt Multimedia; silent when there is none.
std::unique_ptr<AudioOutput> MakeAudioSinkOutput();

using WaveLoader = std::function<QByteArray(const QString&)>;

// The real service: WAVE images from the catalogue on the desktop's audio output.
class AudioSinkSound : public SoundService {
public:
    // loader fetches a WAVE image by name; output plays it (the desktop's output when null).
    explicit AudioSinkSound(WaveLoader loader = LoadAssetWave, std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioSinkSound() override;
    void PlayWave(const QString& name) override;
    void StopWave() override;

private:
    WaveLoader loadWave;
    std::shared_ptr<const QByteArray> buffer; // the image of the sound started last
    std::unique_ptr<AudioOutput> outputDevice;
};
