#include "services/sound.h"

#include "services/logging.h"

AudioSinkSound::AudioSinkSound(WaveLoader loader, std::unique_ptr<AudioOutput> output)
    : loadWave(std::move(loader)), outputDevice(output ? std::move(output) : MakeAudioSinkOutput()) {}

AudioSinkSound::~AudioSinkSound() {
    outputDevice->Stop();
    outputDevice.reset();
}

void AudioSinkSound::PlayWave(const QString& name) {
    // The output may still be reading the previous image; it goes only once the new sound has
    // started and so cut the old one off.
    const std::shared_ptr<const QByteArray> previous = std::move(buffer);
    buffer = std::make_shared<const QByteArray>(name.isEmpty() ? QByteArray() : loadWave(name));
    const auto wave = ParseWave(*buffer);
    const QString unplayable = wave ? UnplayableReason(*wave, buffer->size()) : QString();
    if (wave && unplayable.isEmpty()) {
        outputDevice->Start(buffer, *wave);
        return;
    }
    if (!unplayable.isEmpty()) qCInfo(lcSound) << "the sound" << name << "is not played:" << unplayable;
    outputDevice->Stop();
}

void AudioSinkSound::StopWave() { outputDevice->Stop(); }
