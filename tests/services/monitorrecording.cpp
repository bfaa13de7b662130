/*
 * Runs outside tools to record what the default sound sink plays and to measure what was heard.
 * Start must succeed before anything is recorded; from then on Take gathers parecord's output into
 * one growing buffer, and positions in it, such as the one Mark gives, are what the waits and
 * measures work from. The waits run the event loop while they poll. HeardPhrase and Loudness copy
 * a range into a WAVE file in a temporary folder and hand it to a recogniser or a Python script
 * through RunTool.
 */
#include "tests/services/monitorrecording.h"

#include "tests/services/wavetools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

// A timeout, a crash, a tool that does not start and a non-zero exit all count as failure. error
// is written only on failure, so a caller that judges by it must clear it first.
QString RunTool(const QString& program, const QStringList& arguments, QString& error) {
    QProcess tool;
    tool.start(program, arguments);
    // Generous: the recogniser shares the machine with the other tests.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = program + " " + arguments.join(' ') + ": " + tool.errorString() + " " +
                QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool MonitorRecording::Start(QString& error) {
    const QString sink = RunTool("pactl", {"get-default-sink"}, error);
    if (sink.isEmpty()) {
        error = "no sound server to record from (run the tests with tests/run-tests.sh): " + error;
        return false;
    }
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput, [this] { Take(); });
    recorder.start("parecord", {"--raw", "-d", sink + ".monitor", "--rate=11025", "--channels=1", "--format=s16le",
                                "--latency-msec=20"});
    if (!recorder.waitForStarted(5000)) {
        error = "parecord does not start: " + recorder.errorString();
        return false;
    }
    // The first recording after the sink has idled loses its start.
    QTest::qWait(2500);
    // The wait ran the event loop, so Take has had its chance; silence would count as samples too,
    // and an empty buffer means that nothing arrives at all.
    if (samples.empty()) {
        error = "parecord records nothing: " + QString::fromLocal8Bit(recorder.readAllStandardError());
        return false;
    }
    return true;
}

MonitorRecording::~MonitorRecording() {
    recorder.kill();
    recorder.waitForFinished(2000);
}

size_t MonitorRecording::Mark() {
    Take();
    return samples.size();
}

const std::vector<int16_t>& MonitorRecording::Recorded() {
    Take();
    return samples;
}

void MonitorRecording::Take() {
    pending += recorder.readAllStandardOutput();
    // A read may end between the two bytes of a sample. Of 5 pending bytes, 4 become two samples,
    // low byte first, and the fifth waits for the next read; dropping it would shift every later
    // sample by a byte.
    const qsizetype whole = pending.size() / 2 * 2;
    for (qsizetype i = 0; i < whole; i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(pending[i]) | (static_cast<uint8_t>(pending[i + 1]) << 8)));
    pending.remove(0, whole);
}

namespace {

bool WriteWave(const QString& path, const std::vector<int16_t>& samples, size_t from, size_t to) {
    // to is clamped first and from to it, so a range that is reversed or past the end writes a
    // sound of no samples instead of reading outside the vector.
    to = std::min(to, samples.size());
    from = std::min(from, to);
    const auto bytes = static_cast<uint32_t>((to - from) * 2);
    QByteArray image = WaveHeader(1, MonitorRecording::Rate, 16, bytes);
    image.append(reinterpret_cast<const char*>(samples.data() + from), bytes);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(image) == image.size();
}

} // namespace

QString HeardPhrase(const std::vector<int16_t>& samples, size_t from, size_t to, const QStringList& phrases,
                    QString& error) {
    QTemporaryDir work;
    const QString recorded = work.filePath("recorded.wav"), wide = work.filePath("wide.wav"),
                  grammar = work.filePath("phrases.gram");
    if (!work.isValid() || !WriteWave(recorded, samples, from, to)) {
        error = "cannot write the recording for the recogniser";
        return {};
    }
    QFile file(grammar);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(("#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = " + phrases.join(" | ") + ";\n").toUtf8()) < 0) {
        error = "cannot write the recogniser's grammar";
        return {};
    }
    file.close();
    // As the assets' speech measure hears a spoken sound: at 16 kHz, with a faint noise floor above
    // what 11025 Hz holds, without which the recogniser mishears.
    const double seconds = double(std::min(to, samples.size()) - std::min(from, samples.size())) / MonitorRecording::Rate;
    const QString noise = work.filePath("noise.wav"), up = work.filePath("up.wav");
    // ran judges each step by error alone, so a message left from before would stop the chain.
    error.clear();
    const auto ran = [&error](const QStringList& arguments) {
        RunTool("sox", arguments, error);
        return error.isEmpty();
    };
    if (!ran({"-R", recorded, "-b", "16", "-e", "signed", "-r", "16000", up}) ||
        !ran({"-R", "-n", "-r", "16000", "-b", "16", "-e", "signed", "-c", "1", noise, "synth",
              QString::number(seconds, 'f', 3), "whitenoise", "vol", "0.003"}) ||
        !ran({"-R", "-m", "-v", "1", up, "-v", "1", noise, "-b", "16", wide}))
        return {};
    return RunTool("pocketsphinx_continuous", {"-infile", wide, "-jsgf", grammar, "-logfn", "/dev/null"}, error);
}

double Loudness(const std::vector<int16_t>& samples, size_t from, size_t to, QString& error) {
    QTemporaryDir work;
    const QString recorded = work.filePath("recorded.wav");
    if (!work.isValid() || !WriteWave(recorded, samples, from, to)) {
        error = "cannot write the recording for the loudness measure";
        return std::numeric_limits<double>::quiet_NaN();
    }
    const QString script = "import sys, wave, struct; sys.path.insert(0, sys.argv[1]); import loudness\n"
                           "w = wave.open(sys.argv[2]); d = w.readframes(w.getnframes())\n"
                           "print(loudness.loudness([v / 32768 for v in struct.unpack('<%dh' % (len(d) // 2), d)]))\n";
    const QString out = RunTool("python3", {"-c", script, QStringLiteral(ASSET_TOOLS_DIR), recorded}, error);
    bool ok = false;
    const double value = out.toDouble(&ok);
    // Text that is no number yields NaN; a reason already in error is kept.
    if (!ok && error.isEmpty()) error = "the loudness measure printed " + out;
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

size_t MonitorRecording::WaitForLoud(size_t from, int threshold, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const auto& heard = Recorded();
        const size_t at = FirstLoudSample(heard, from, threshold);
        // A result equal to the size means nothing loud yet. The time is looked at only after the
        // search, so a wait of 0 still searches once.
        if (at < heard.size()) return at;
        if (waited.elapsed() > waitMs) return NotHeard;
        QTest::qWait(20);
    }
}

void MonitorRecording::WaitForQuiet(size_t from, int threshold, double quietSeconds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QTest::qWait(100);
        const auto& heard = Recorded();
        const size_t last = LastLoudSample(heard, from, threshold);
        // last equals the size when nothing was loud, and the quiet is then counted from from. For
        // 0.5 seconds more than 5512 samples must follow (0.5 * 11025, cut to a whole number); the
        // outer min keeps the unsigned subtraction from wrapping when from lies past the end.
        if (heard.size() - std::min(last == heard.size() ? from : last, heard.size()) > static_cast<size_t>(quietSeconds * Rate))
            return;
    }
}
