// The sound module: the only code that uses Qt Multimedia, loaded by the sound thread after
// start-up, so that its libraries and the sound server's client stay out of the program's launch.
#include "sinkplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>

namespace {

Q_LOGGING_CATEGORY(lcSound, "twindle.sound", QtWarningMsg)

// Each sound plays on a new QAudioSink of the default output device, from memory.
class AudioSinkPlayer final : public SinkPlayer {
public:
    void Silence() override {
        if (pSink) {
            pSink->stop();
            pSink.reset();
        }
        pSource.reset();
        pImage.reset();
    }

    void Play(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override {
        Silence();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            qCInfo(lcSound) << "no audio output device: the sound is not played";
            return;
        }
        QAudioFormat format;
        format.setSampleRate(wave.intSampleRate);
        format.setChannelCount(wave.intChannels);
        format.setSampleFormat(wave.intBitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);

        pImage = image;
        pSource = std::make_unique<QBuffer>();
        pSource->setData(QByteArray::fromRawData(image->constData() + wave.lngOffset, wave.lngLength));
        pSource->open(QIODevice::ReadOnly);
        pSink = std::make_unique<QAudioSink>(device, format);
        pSink->start(pSource.get());
        if (pSink->error() != QAudio::NoError) {
            qCInfo(lcSound) << "the audio output refused the sound:" << pSink->error();
            Silence();
        }
    }

private:
    std::shared_ptr<const QByteArray> pImage; // kept while the sink may read it
    std::unique_ptr<QBuffer> pSource;
    std::unique_ptr<QAudioSink> pSink;
};

} // namespace

extern "C" Q_DECL_EXPORT SinkPlayer* TwindleMakeSinkPlayer() {
    (void)QMediaDevices::defaultAudioOutput();
    return new AudioSinkPlayer;
}
