// A small program for the sound tests: plays tile sounds on the desktop's output, reports how long
// the slowest call held it and which sound module it loaded, optionally saves a setting, and ends
// through EndProgram.
// Arguments: the exit code, then optionally the path of a settings file to write "Sound=True" to.
#include "services/endprogram.h"
#include "services/settings.h"
#include "services/sound.h"
#include "services/soundmodule.h"
#include "tests/services/wavetools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int code = argc > 1 ? std::atoi(argv[1]) : 0;
    qint64 slowestNs = 0;
    const auto timed = [&slowestNs](auto&& call) {
        QElapsedTimer timer;
        timer.start();
        call();
        slowestNs = std::max(slowestNs, timer.nsecsElapsed());
    };
    AudioSinkSound sound([](const QString& name) { return ToneWave(name == "wav1002" ? 440 : 220, 0.3); });
    for (int i = 0; i < 5; ++i) {
        timed([&] { sound.PlayWave("wav1001"); });
        QTest::qWait(20);
        timed([&] { sound.PlayWave("wav1002"); });
        QTest::qWait(20);
        timed([&] { sound.StopWave(); });
    }
    timed([&] { sound.PlayWave("wav1001"); });
    if (argc > 2) Settings(QString::fromLocal8Bit(argv[2])).WriteSetting("Sound", "True");
    std::printf("slowest call: %.3f ms\n", static_cast<double>(slowestNs) / 1e6);
    const QString module = LoadSoundModule(ProgramFolder()).path;
    std::printf("sound module: %s\n", module.isEmpty() ? "none" : qPrintable(module));
    std::printf("ended");
    EndProgram(code);
}
