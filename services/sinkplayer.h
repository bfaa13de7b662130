#pragma once

#include "services/wavesamples.h"

#include <QByteArray>
#include <QtPlugin>
#include <memory>

// One sound at a time on the desktop's default audio output, as the sound module plays it. Made,
// used and released on the sound thread only.
class SinkPlayer {
public:
    virtual ~SinkPlayer() = default;
    // Cuts off the sound that plays and starts the samples of wave inside image, keeping image
    // while it may be read.
    virtual void Play(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) = 0;
    // Silences the sound that plays and lets go of its image.
    virtual void Silence() = 0;
};

// What the sound module hands the game.
class SoundOutputModule {
public:
    virtual ~SoundOutputModule() = default;
    // A new player, made after a first look at the audio devices, which connects to the sound
    // server and can take long when the server does not answer.
    virtual SinkPlayer* MakePlayer() = 0;
};
// The version changes with any change to the two classes above.
Q_DECLARE_INTERFACE(SoundOutputModule, "org.twindle.SoundOutput/1")
