// A small program for the sound-server restart test: turns up a tile with a 440 Hz note every
// 400 ms for as many seconds as its argument says, on the desktop's output, then ends through
// EndProgram as the game does.
#include "services/endprogram.h"
#include "services/sound.h"
#include "tests/services/wavetools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    AudioSinkSound sound([](const QString&) { return ToneWave(440, 0.3); });
    QElapsedTimer running;
    running.start();
    qint64 slowestNs = 0;
    while (running.elapsed() < seconds * 1000LL) {
        QElapsedTimer call;
        call.start();
        sound.PlayWave(QStringLiteral("wav1002"));
        slowestNs = std::max(slowestNs, call.nsecsElapsed());
        QTest::qWait(400);
    }
    std::printf("slowest call: %.3f ms\n", static_cast<double>(slowestNs) / 1e6);
    std::fflush(stdout);
    EndProgram(0);
}
