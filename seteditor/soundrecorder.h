#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAudioSink;
class QAudioSource;

// Records a sound card from a microphone (the default one unless told otherwise) through Qt
// Multimedia's audio input: 16-bit mono, up to three seconds, telling its level as it goes; and
// plays back what it took. No device, or a device that fails, ends the recording with a reason.
// A sound server may take a second or two before a newly opened microphone delivers anything, so
// the microphone is opened before the take (Open) and listened to without keeping anything; a
// take then keeps what it hears from the press on.
class SoundRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMilliseconds = 3000;
    explicit SoundRecorder(QObject* parent = nullptr);
    ~SoundRecorder() override;

    void UseDevice(const QAudioDevice& device) { devInput = device; }
    // Opens the microphone ahead of a take; false with the reason when there is none.
    bool Open(QString& error);
    void Close();
    // Starts a new take, dropping the last one, opening the microphone if it is not yet open;
    // false with the reason when there is no input.
    bool Start(QString& error);
    void Stop();
    bool Recording() const { return recording; }
    void Play();

    const std::vector<short>& Samples() const { return samples; }
    int Rate() const { return fmt.sampleRate(); }
    int Milliseconds() const;

signals:
    void Level(double peak);  // 0 to 1, the loudest sample of the latest block of the take
    void Finished();          // the recording stopped: at its time limit, by Stop, or by the device
    void Failed(const QString& reason);

private:
    void Take();
    QAudioDevice devInput;
    QAudioFormat fmt;
    QAudioSource* source = nullptr;
    QPointer<QIODevice> input;
    bool recording = false;
    QAudioSink* sink = nullptr;
    QBuffer playback;
    std::vector<short> samples;
};
