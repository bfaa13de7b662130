// The sound module: the only code that uses Qt Multimedia, loaded by the sound thread after
// start-up, so that its libraries and the sound server's client stay out of the program's launch.
#include "services/sinkplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <pulse/pulseaudio.h>

namespace {

Q_LOGGING_CATEGORY(lcSound, "twindle.sound", QtWarningMsg)

// When the sound server ends under the running game, Qt's connection to it is lost, and Qt makes
// only one more try a few seconds later: a server that is back only after that try is never
// reached through Qt again. The sounds then go over a connection of the module's own, made afresh
// whenever the last one failed; while the server is away the try fails at once and the sound is
// skipped.
class FreshConnection {
public:
    ~FreshConnection() { Disconnect(); }

    void Silence() {
        if (!loop) return;
        pa_threaded_mainloop_lock(loop);
        EndStream();
        pa_threaded_mainloop_unlock(loop);
    }

    void Play(const QByteArray& image, const WaveSamples& wave) {
        Silence();
        if (!Connected() && !Connect()) {
            qCInfo(lcSound) << "no sound server reached: the sound is skipped";
            return;
        }
        pa_sample_spec samples{};
        samples.format = wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        samples.rate = static_cast<uint32_t>(wave.sampleRate);
        samples.channels = static_cast<uint8_t>(wave.channels);
        if (!pa_sample_spec_valid(&samples)) return;
        // A short buffer at the server, so that the sound starts at once; the whole sound is
        // handed over in one write all the same.
        pa_buffer_attr buffer{};
        buffer.maxlength = buffer.minreq = buffer.prebuf = buffer.fragsize = static_cast<uint32_t>(-1);
        buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(50000, &samples));

        pa_threaded_mainloop_lock(loop);
        stream = pa_stream_new(context, "tile", &samples, nullptr);
        if (stream) {
            pa_stream_set_state_callback(stream, Wake, loop);
            if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) == 0) {
                pa_stream_state_t state;
                while ((state = pa_stream_get_state(stream)) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop);
                if (state == PA_STREAM_READY)
                    pa_stream_write(stream, image.constData() + wave.offset, static_cast<size_t>(wave.length),
                                    nullptr, 0, PA_SEEK_RELATIVE);
                else
                    Refused();
            } else {
                Refused();
            }
        }
        pa_threaded_mainloop_unlock(loop);
    }

private:
    void Refused() {
        qCInfo(lcSound) << "the sound server refused the sound";
        EndStream();
    }

    static void Wake(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
    static void Wake(pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

    bool Connected() const { return context && pa_context_get_state(context) == PA_CONTEXT_READY; }

    bool Connect() {
        Disconnect();
        loop = pa_threaded_mainloop_new();
        if (!loop || pa_threaded_mainloop_start(loop) < 0) {
            Disconnect();
            return false;
        }
        pa_threaded_mainloop_lock(loop);
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Twindle");
        bool ready = false;
        if (context) {
            pa_context_set_state_callback(context, Wake, loop);
            if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) {
                pa_context_state_t state;
                while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
                    pa_threaded_mainloop_wait(loop);
                ready = state == PA_CONTEXT_READY;
            }
        }
        pa_threaded_mainloop_unlock(loop);
        if (!ready) Disconnect();
        return ready;
    }

    // Called with the loop locked; the server drops what the stream has not played yet.
    void EndStream() {
        if (!stream) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    void Disconnect() {
        if (!loop) return;
        pa_threaded_mainloop_lock(loop);
        EndStream();
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
};

// Each sound plays on a new QAudioSink of the default output device, from memory, or over a fresh
// connection of its own when Qt has lost the sound server.
class AudioSinkPlayer final : public SinkPlayer {
public:
    void Silence() override {
        if (sink) {
            sink->stop();
            sink.reset();
        }
        source.reset();
        imageBytes.reset();
        fresh.Silence();
    }

    void Play(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override {
        Silence();
        // Qt Multimedia and the sound server get only a format they play safely.
        if (const QString why = UnplayableReason(wave, image ? image->size() : 0); !why.isEmpty()) {
            qCInfo(lcSound) << "a sound is not played:" << why;
            return;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            fresh.Play(*image, wave);
            return;
        }
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);

        imageBytes = image;
        source = std::make_unique<QBuffer>();
        source->setData(QByteArray::fromRawData(image->constData() + wave.offset, wave.length));
        source->open(QIODevice::ReadOnly);
        sink = std::make_unique<QAudioSink>(device, format);
        sink->start(source.get());
        if (sink->error() != QAudio::NoError) {
            Silence();
            fresh.Play(*image, wave);
        }
    }

private:
    std::shared_ptr<const QByteArray> imageBytes; // kept while the sink may read it
    std::unique_ptr<QBuffer> source;
    std::unique_ptr<QAudioSink> sink;
    FreshConnection fresh;
};

} // namespace

class AudioSinkModule final : public QObject, public SoundOutputModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.SoundOutput/1")
    Q_INTERFACES(SoundOutputModule)
public:
    SinkPlayer* MakePlayer() override {
        (void)QMediaDevices::defaultAudioOutput();
        return new AudioSinkPlayer;
    }
};

#include "audiosinkplayer.moc"
