#pragma once

#include <QString>

// Plays one built-in sound at a time in the background and stops it on request.
class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts the WAVE asset of that name from a fresh copy, cutting off the sound that plays.
    virtual void PlayWave(const QString& name) = 0;
    // Silences whatever is playing, synchronously.
    virtual void StopWave() = 0;
};

// The real service on the desktop's audio output; silent when there is none.
class AudioSinkSound : public SoundService {
public:
    AudioSinkSound();
    ~AudioSinkSound() override;
    void PlayWave(const QString& name) override;
    void StopWave() override;
};
