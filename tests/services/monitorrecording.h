#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Recording what the private sound server plays, and hearing speech in it, for the real-sound and
// speech tests.

// Runs a tool to its end; its trimmed output, or an empty string and the reason in error.
QString RunTool(const QString& program, const QStringList& arguments, QString& error);

// Records what the server's default sink plays, as 16-bit mono samples at 11025 Hz, while the
// event loop runs.
class MonitorRecording {
public:
    static constexpr int Rate = 11025;
    bool Start(QString& error);
    ~MonitorRecording();
    size_t Mark();
    const std::vector<int16_t>& Recorded();
    // The first sample from from on above threshold, waited for up to waitMs while the event loop
    // runs; NotHeard when none comes.
    static constexpr size_t NotHeard = SIZE_MAX;
    size_t WaitForLoud(size_t from, int threshold, int waitMs);
    // Waits, at most a minute, until the sink has played nothing above threshold for quietSeconds
    // after what it played from from on.
    void WaitForQuiet(size_t from, int threshold, double quietSeconds);

private:
    void Take();
    QProcess recorder;
    QByteArray pending;
    std::vector<int16_t> samples;
};

// What the recogniser hears in samples[from, to) (11025 Hz), choosing among phrases (lower-case
// words of its dictionary); empty when it hears none, or the reason in error when it cannot run.
QString HeardPhrase(const std::vector<int16_t>& samples, size_t from, size_t to, const QStringList& phrases,
                    QString& error);

// The loudness of samples[from, to) by the measure the sound generator levels every sound with,
// in dB, or NaN and the reason in error.
double Loudness(const std::vector<int16_t>& samples, size_t from, size_t to, QString& error);
