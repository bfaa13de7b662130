#include "seteditor/soundrecorder.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cstdlib>
#include <cstring>

SoundRecorder::SoundRecorder(QObject* parent) : QObject(parent) {
    fmt.setSampleRate(22050); // clear speech, and a small file
    fmt.setChannelCount(1);
    fmt.setSampleFormat(QAudioFormat::Int16);
}

SoundRecorder::~SoundRecorder() {
    if (source) source->stop();
    if (sink) sink->stop();
}

bool SoundRecorder::Open(QString& error) {
    if (source) return true;
    const QAudioDevice device = devInput.isNull() ? QMediaDevices::defaultAudioInput() : devInput;
    if (device.isNull()) {
        error = QStringLiteral("No microphone was found");
        return false;
    }
    source = new QAudioSource(device, fmt, this);
    // Small blocks, so that the meter moves smoothly, a short take is not lost in the buffer and
    // the first block of a take comes soon after the press.
    source->setBufferSize(fmt.bytesForDuration(50'000));
    input = source->start();
    if (!input || source->error() != QAudio::NoError) {
        error = QStringLiteral("The microphone could not be opened");
        delete source;
        source = nullptr;
        return false;
    }
    connect(input, &QIODevice::readyRead, this, &SoundRecorder::Take);
    connect(source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source && source->error() != QAudio::NoError) {
            const bool wasRecording = recording;
            Close();
            if (wasRecording) emit Finished();
            emit Failed(QStringLiteral("The microphone stopped"));
        }
    });
    return true;
}

void SoundRecorder::Close() {
    recording = false;
    input = nullptr;
    if (!source) return;
    QAudioSource* s = source;
    source = nullptr;
    s->stop();
    s->deleteLater();
}

bool SoundRecorder::Start(QString& error) {
    Stop();
    if (sink) sink->stop();
    if (!Open(error)) return false;
    samples.clear();
    // What the microphone heard before the press is not the take's.
    if (input) input->readAll();
    recording = true;
    return true;
}

void SoundRecorder::Take() {
    if (!input) return;
    const QByteArray bytes = input->readAll();
    if (!recording || bytes.isEmpty()) return;
    const size_t most = static_cast<size_t>(fmt.sampleRate()) * MaxMilliseconds / 1000;
    const size_t count = std::min(static_cast<size_t>(bytes.size()) / 2, most - samples.size());
    const size_t from = samples.size();
    samples.resize(from + count);
    if (count > 0) std::memcpy(samples.data() + from, bytes.constData(), count * 2);
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    emit Level(peak / 32768.0);
    if (samples.size() >= most) Stop();
}

void SoundRecorder::Stop() {
    if (!recording) return;
    Take(); // what the device still holds, within the limit
    if (!recording) return; // the take reached its limit meanwhile and stopped itself
    recording = false;
    emit Finished();
}

int SoundRecorder::Milliseconds() const { return static_cast<int>(samples.size() * 1000 / static_cast<size_t>(fmt.sampleRate())); }

void SoundRecorder::Play() {
    if (samples.empty()) return;
    if (!sink) sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), fmt, this);
    sink->stop();
    playback.close();
    playback.setData(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size() * 2));
    playback.open(QIODevice::ReadOnly);
    sink->start(&playback);
}
