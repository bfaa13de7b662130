#include "sound.h"

// Stand-in until sound playback lands: silent.
AudioSinkSound::AudioSinkSound() = default;
AudioSinkSound::~AudioSinkSound() = default;
void AudioSinkSound::PlayWave(const QString&) {}
void AudioSinkSound::StopWave() {}
