// A small program for the speech tests: the real speech service and sound service, driven by lines
// on its standard input, so that a test can act once it hears the speech start:
//   say TEXT     says TEXT          tile      plays a tile's sound (a 440 Hz tone of 0.4 s)
//   sound off    turns sound off
//   end          prints "ending" and ends the program as the game does: the voice first
// It prints "ready" once it reads its input, and "said" after each command.
#include "services/endprogram.h"
#include "services/sound.h"
#include "services/speech.h"
#include "tests/services/wavetools.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    AudioSinkSound sound([](const QString&) { return ToneWave(440, 0.4); });
    const std::unique_ptr<SpeechService> speech = MakeSpeechService();
    SpeechCuttingSound tiles(sound, *speech);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[4096];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            speech->End();
            EndProgram(0);
        }
        pending.append(chunk, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line.startsWith("say ")) speech->Say(line.mid(4));
            else if (line == "tile") tiles.PlayWave("wav1001");
            else if (line == "sound off") speech->SetSoundOn(false);
            else if (line == "end") {
                std::printf("ending\n");
                speech->End();
                EndProgram(0);
            }
            std::printf("said\n");
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
