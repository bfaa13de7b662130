// Record Sound…: from the press on Record to the first sample the take keeps, in the editor's real
// dialog on the private sound server, with a microphone made over the null sink's monitor. The
// first sample's time is the time its block came in, less the block's length: a negative figure is
// a take that begins before the press (the microphone's buffer at the press). Two kinds of trial
// alternate: Record pressed three seconds after the dialog opened (a parent reading it) and at the
// moment it opened; each also times the press until the dialog says "Recording".
//   bench_record [TRIALS] [TABLE-FILE]
#include "bench/bench_common.h"
#include "seteditor/recorddialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

QString Pactl(const QStringList& arguments, bool* ok = nullptr) {
    QProcess pactl;
    pactl.start("pactl", arguments);
    const bool ran = pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    if (ok) *ok = ran;
    return ran ? QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed() : QString();
}

struct Trial {
    double FirstSampleMs = -1e9; // press → the first sample kept
    double ShownMs = -1e9;       // press → "Recording…" on screen
};

Trial Once(int readingMs) {
    RecordSoundDialog dialog;
    dialog.show();
    QTest::qWait(readingMs);
    Trial t;
    QElapsedTimer clock;
    QObject::connect(&dialog.Recorder(), &SoundRecorder::Level, &dialog, [&] {
        const size_t n = dialog.Recorder().Samples().size();
        if (n == 0 || t.FirstSampleMs > -1e9) return;
        const double now = clock.nsecsElapsed() / 1e6;
        t.FirstSampleMs = now - 1000.0 * double(n) / dialog.Recorder().Rate();
        if (t.ShownMs <= -1e9 && dialog.statusLabel->text().startsWith("Recording")) t.ShownMs = now;
    });
    clock.start();
    QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
    if (dialog.statusLabel->text().startsWith("Recording")) t.ShownMs = clock.nsecsElapsed() / 1e6;
    QTest::qWaitFor([&] { return t.FirstSampleMs > -1e9; }, 6000);
    if (dialog.Recorder().Recording()) QTest::mouseClick(dialog.recordButton, Qt::LeftButton);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::FILE* out = argc > 2 ? std::fopen(argv[2], "w") : stdout;
    const QString sink = Pactl({"get-default-sink"});
    const QString oldSource = Pactl({"get-default-source"});
    const QString module = Pactl({"load-module", "module-remap-source", "source_name=bench_mic", "master=" + sink + ".monitor"});
    bool made = false;
    Pactl({"set-default-source", "bench_mic"}, &made);
    if (sink.isEmpty() || module.isEmpty() || !made) {
        std::fprintf(stderr, "bench_record: no sound server with a sink to make a microphone of\n");
        return 1;
    }
    for (int tries = 0; tries < 100 && QMediaDevices::defaultAudioInput().id() != "bench_mic"; ++tries) QTest::qWait(50);
    struct Arm {
        const char* Name;
        int ReadingMs;
        std::vector<double> First, Shown;
        int Unheard = 0;
    } arms[]{{"Record pressed 3 s after the dialog opened", 3000, {}, {}}, {"Record pressed as the dialog opened", 0, {}, {}}};
    for (int i = 0; i < trials; ++i)
        for (Arm& arm : arms) {
            const Trial t = Once(arm.ReadingMs);
            if (t.FirstSampleMs <= -1e9) {
                ++arm.Unheard;
                continue;
            }
            arm.First.push_back(t.FirstSampleMs);
            if (t.ShownMs > -1e9) arm.Shown.push_back(t.ShownMs);
        }
    for (const Arm& arm : arms) {
        const double median = Median(arm.First);
        const double worst = arm.First.empty() ? 0 : *std::max_element(arm.First.begin(), arm.First.end());
        std::fprintf(out, "| Record Sound…, %s: press → first recorded sample | %.1f ms | %.1f ms | < 100 ms | %s | %zu (%d unheard) | %s |\n",
                     arm.Name, median, worst,
                     arm.Shown.empty() ? "never said" : QString::asprintf("%.1f ms", Median(arm.Shown)).toUtf8().constData(),
                     arm.First.size(), arm.Unheard, median < 100 && arm.Unheard == 0 ? "met" : "**not met**");
    }
    if (!oldSource.isEmpty()) Pactl({"set-default-source", oldSource});
    Pactl({"unload-module", module});
    if (out != stdout) std::fclose(out);
    return 0;
}
