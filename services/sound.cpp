#include "services/sound.h"

#include "services/logging.h"

AudioSinkSound::AudioSinkSound(WaveLoader loader, std::unique_ptr<AudioOutput> output)
    : fnLoader(std::move(loader)), pOutput(output ? std::move(output) : MakeAudioSinkOutput()) {}

AudioSinkSound::~AudioSinkSound() {
    pOutput->Stop();
    pOutput.reset();
}

void AudioSinkSound::PlayWave(const QString& name) {
    // The output may still be reading the previous image; it goes only once the new sound has
    // started and so cut the old one off.
    const std::shared_ptr<const QByteArray> previous = std::move(pBuffer);
    pBuffer = std::make_shared<const QByteArray>(name.isEmpty() ? QByteArray() : fnLoader(name));
    const auto wave = ParseWave(*pBuffer);
    const QString unplayable = wave ? UnplayableReason(*wave, pBuffer->size()) : QString();
    if (wave && unplayable.isEmpty()) {
        pOutput->Start(pBuffer, *wave);
        return;
    }
    if (!unplayable.isEmpty()) qCInfo(lcSound) << "the sound" << name << "is not played:" << unplayable;
    pOutput->Stop();
}

void AudioSinkSound::StopWave() { pOutput->Stop(); }
