// Sound latency: from the press on a Sounds tile (the real handler and the real AudioSinkSound)
// to its first loud sample at the sound server's monitor of the output, beside the floor, a bare
// QAudioSink started on the window thread on the same samples, in alternating trials.
// The monitor is read through `parecord --raw`; a sample's arrival is the time its block came out
// of the pipe, less the samples after it in the block. Leading quiet samples of the sound itself
// are subtracted, so every figure is the delay before the sound's own start is heard. The speech
// service's arm runs in the same trials: from its Say call to the first loud sample of the voice,
// the engine's own lead-in included (its first call, which starts the engine, is a warm-up).
//   bench_latency [TRIALS] [TABLE-FILE]
#include "bench/bench_common.h"
#include "assets/catalogue.h"
#include "services/endprogram.h"
#include "services/sound.h"
#include "services/speech.h"
#include "speaking/speakingroom.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rate = 11025;
constexpr int Loud = 2000; // of 32767: about −24 dB

int64_t Now() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count(); }

// Reads the monitor of the default output and notes when the first loud sample came in after Arm().
class Monitor {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("parecord", "parecord", "--raw", "-d", "@DEFAULT_MONITOR@", "--rate=11025", "--channels=1",
                   "--format=s16le", "--latency-msec=10", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fd = fds[0];
        reader = std::thread([this] { Read(); });
        return pid > 0;
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (reader.joinable()) reader.join();
        if (fd >= 0) close(fd);
    }
    void Arm() {
        heard.store(0);
        armed.store(true);
    }
    int64_t Heard() const { return heard.load(); }
    int64_t LastLoud() const { return lastLoud.load(); }
    int64_t BytesRead() const { return total.load(); }

private:
    void Read() {
        int16_t block[2048];
        for (;;) {
            const ssize_t got = read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            const int64_t at = Now();
            total += got;
            const ssize_t n = got / 2;
            for (ssize_t i = 0; i < n; ++i) {
                if (std::abs(static_cast<int>(block[i])) < Loud) continue;
                const int64_t when = at - static_cast<int64_t>(n - 1 - i) * 1000000 / Rate;
                lastLoud.store(at);
                if (armed.exchange(false)) heard.store(when);
                break;
            }
        }
    }

    pid_t pid = -1;
    int fd = -1;
    std::thread reader;
    std::atomic<bool> armed{false};
    std::atomic<int64_t> heard{0};
    std::atomic<int64_t> lastLoud{0};
    std::atomic<int64_t> total{0};
};

// Microseconds of quiet at the start of a WAVE's samples, by the monitor's loudness rule.
int64_t LeadingQuiet(const QByteArray& image) {
    const auto wave = ParseWave(image);
    if (!wave) return 0;
    const int frame = wave->channels * wave->bitsPerSample / 8;
    for (qsizetype k = 0; k + frame <= wave->length; k += frame) {
        const char* p = image.constData() + wave->offset + k;
        const int level = wave->bitsPerSample == 8 ? (static_cast<uint8_t>(p[0]) - 128) * 256
                                                      : static_cast<int16_t>(static_cast<uint8_t>(p[0]) | (p[1] << 8));
        if (std::abs(level) >= Loud) return k / frame * 1000000 / wave->sampleRate;
    }
    return 0;
}

template <class F>
void SpinUntil(F done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Waits until the monitor has been quiet for a while, so that the next loud sample is the next sound's.
void AwaitQuiet(const Monitor& m) {
    SpinUntil([&] { return Now() - m.LastLoud() > 250000; }, 3000);
}

struct Arm {
    std::string Name;
    std::vector<double> Ms;
    int Missed = 0;
};

// One trial: action() starts the sound; returns ms from the start of action() to the first loud sample.
template <class F>
void Trial(Monitor& m, Arm& arm, int64_t lead, F action) {
    AwaitQuiet(m);
    m.Arm();
    const int64_t t0 = Now();
    action();
    SpinUntil([&] { return m.Heard() != 0; }, 1500);
    if (m.Heard() == 0) {
        ++arm.Missed;
        return;
    }
    arm.Ms.push_back(static_cast<double>(m.Heard() - t0 - lead) / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::FILE* out = argc > 2 ? std::fopen(argv[2], "w") : stdout;
    if (!out) return 1;

    Monitor monitor;
    if (!monitor.Start()) return 1;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        std::fprintf(stderr, "bench_latency: no sound server\n");
        return 1;
    }
    // The first recording after the sink has idled loses its start.
    SpinUntil([] { return false; }, 2500);

    AudioSinkSound sound;
    BenchArena b(&sound, RealPause, "[Game Settings]\r\nImage=5\r\nLevel=1\r\nSound=True\r\n");
    frmArena& a = b.A();

    Arm floor{"Bare QAudioSink started on the window thread (floor)", {}, 0};
    Arm soundOn{"Press on a Sounds tile, Play Sound on (two starts)", {}, 0};
    Arm soundOff{"Press on a Sounds tile, Play Sound off (one start)", {}, 0};
    Arm spoken{"Say call of the speech service to its first loud sample (\"Level Two\"), beside the Sounds tile's median", {}, 0};
    Arm verdict{"Game over to the verdict's first loud sample (\"Best yet! 157.\", Say Texts Aloud), beside the Sounds tile's median", {}, 0};
    const std::unique_ptr<SpeechService> speech = MakeSpeechService();
    auto* room = new SpeakingRoom(&a, *speech);
    Judgement best;
    best.verdict = Verdict::BestYet;
    best.blnScored = true;
    best.ThisScore = 157;
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;

    for (int t = -2; t < trials; ++t) { // two rounds of warm-up
        a.NewGame();
        const QString name = a.ThisGame.Tiles.Item(1)->SoundName;
        const QByteArray image = LoadAssetWave(name);
        const int64_t lead = LeadingQuiet(image);
        const auto wave = ParseWave(image);
        if (!wave) return 1;

        Arm scratch;
        Trial(monitor, t < 0 ? scratch : floor, lead, [&] {
            QAudioFormat format;
            format.setSampleRate(wave->sampleRate);
            format.setChannelCount(wave->channels);
            format.setSampleFormat(wave->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            buffer = std::make_unique<QBuffer>();
            buffer->setData(image.constData() + wave->offset, wave->length);
            buffer->open(QIODevice::ReadOnly);
            sink = std::make_unique<QAudioSink>(device, format);
            sink->start(buffer.get());
        });
        if (sink) sink->stop();
        sink.reset();

        a.ThisGame.Sound = true;
        Trial(monitor, t < 0 ? scratch : soundOn, lead, [&] { a.imgTile_MouseDown(0, Qt::LeftButton, Qt::NoModifier); });
        a.NewGame();
        a.ThisGame.Sound = false;
        const int64_t leadOff = LeadingQuiet(LoadAssetWave(a.ThisGame.Tiles.Item(1)->SoundName));
        Trial(monitor, t < 0 ? scratch : soundOff, leadOff,
              [&] { a.imgTile_MouseDown(0, Qt::LeftButton, Qt::NoModifier); });
        a.NewGame();
        Trial(monitor, t < 0 ? scratch : spoken, 0, [&] { speech->Say(QStringLiteral("Level Two")); });
        a.ThisGame.Sound = true;
        // The window's game-over event, as the last pair's judgement sends it.
        Trial(monitor, t < 0 ? scratch : verdict, 0, [&] { emit a.GameEnded(best); });
    }
    monitor.Stop();

    for (const Arm* arm : {&soundOn, &soundOff, &floor}) {
        const double median = Median(arm->Ms);
        double worst = 0;
        for (double x : arm->Ms) worst = std::max(worst, x);
        const bool game = arm != &floor;
        std::fprintf(out, "| %s | %.1f ms | %.1f ms | %s | %.1f ms | %zu (%d unheard) | %s |\n", arm->Name.c_str(),
                     median, worst, game ? "< 30 ms" : "–", Median(floor.Ms), arm->Ms.size(), arm->Missed,
                     !game ? "–" : (median < 30 && arm->Missed == 0 ? "met" : "**not met**"));
    }
    for (const Arm* arm : {&spoken, &verdict}) {
        const double median = Median(arm->Ms);
        double worst = 0;
        for (double x : arm->Ms) worst = std::max(worst, x);
        std::fprintf(out, "| %s | %.1f ms | %.1f ms | < 250 ms | %.1f ms | %zu (%d unheard) | %s |\n", arm->Name.c_str(),
                     median, worst, Median(soundOn.Ms), arm->Ms.size(), arm->Missed,
                     median < 250 && arm->Missed == 0 ? "met" : "**not met**");
    }
    if (out != stdout) std::fclose(out);
    delete room;
    speech->Hush();
    sound.StopWave();
    EndProgram(0);
}
