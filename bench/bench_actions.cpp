// The window thread's cost of each player action, on the real widgets of the offscreen platform.
// Every benchmark runs once per round and the rounds repeat, so that all of them share the
// machine's slow and fast moments; each figure is the median over the rounds.
//   bench_actions [--rounds=N] [--table=FILE] [Google Benchmark flags]
// The table file gets one Markdown row per benchmark: name, median, goal, verdict.
#include "bench/bench_common.h"
#include "assets/catalogue.h"
#include "services/endprogram.h"
#include "services/sound.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr Qt::KeyboardModifiers NoKeys = Qt::NoModifier;

BenchArena& Silent() {
    static SilentSound sound;
    static BenchArena arena(&sound, [](int) {});
    return arena;
}

void BM_NewGame_SameLevel(benchmark::State& state) {
    frmArena& a = Silent().A();
    a.ThisGame.Level = 1;
    a.NewGame();
    for (auto _ : state) a.NewGame();
}

void BM_NewGame_LevelChange(benchmark::State& state) {
    frmArena& a = Silent().A();
    int16_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 3 : 1;
        a.ThisGame.Level = level;
        a.NewGame();
    }
    a.ThisGame.Level = 1;
    a.NewGame();
}

void BM_RevealTile(benchmark::State& state) {
    frmArena& a = Silent().A();
    a.ThisGame.Level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        a.NewGame();
        state.ResumeTiming();
        a.imgTile_MouseDown(5, Qt::LeftButton, NoKeys);
    }
}

// The release on the second tile of a pair, with a zero pause: the repaint that keeps both faces
// on screen, then clearing the pair or turning it back.
void JudgePair(benchmark::State& state, bool matching) {
    BenchArena& b = Silent();
    frmArena& a = b.A();
    a.ThisGame.Level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        a.NewGame();
        const auto [first, second] = b.Pair(matching);
        a.imgTile_MouseDown(static_cast<int16_t>(first), Qt::LeftButton, NoKeys);
        a.imgTile_MouseUp(static_cast<int16_t>(first), Qt::LeftButton, NoKeys);
        a.imgTile_MouseDown(static_cast<int16_t>(second), Qt::LeftButton, NoKeys);
        state.ResumeTiming();
        a.imgTile_MouseUp(static_cast<int16_t>(second), Qt::LeftButton, NoKeys);
    }
}
void BM_JudgePair_Match(benchmark::State& state) { JudgePair(state, true); }
void BM_JudgePair_Miss(benchmark::State& state) { JudgePair(state, false); }

void BM_PreviewTick(benchmark::State& state) {
    frmArena& a = Silent().A();
    a.ThisGame.Level = 1;
    a.NewGame();
    for (auto _ : state) a.tmrPreview_Timer();
    a.NewGame();
}

void BM_ShowChoice(benchmark::State& state) {
    static const int16_t codes[] = {11, 12, 13, 14, 15, 21, 22, 23, 32, 33, 41, 42};
    frmArena& a = Silent().A();
    size_t i = 0;
    for (auto _ : state) a.ShowChoice(codes[i++ % std::size(codes)]);
    for (const int16_t c : {14, 21, 32, 33, 41}) a.ShowChoice(c);
}

void BM_LoadAssetPicture(benchmark::State& state) {
    static const QString names[] = {QStringLiteral("pic101"), QStringLiteral("InPlay"), QStringLiteral("pic8"),
                                    QStringLiteral("funpear2")};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LoadAssetPicture(names[i++ % std::size(names)]));
}

// A full repaint of the in-play screen, for scale: every judgement does one before its pause.
void BM_RepaintInPlay(benchmark::State& state) {
    frmArena& a = Silent().A();
    a.NewGame();
    for (auto _ : state) a.centralWidget()->repaint();
}

const QString Waves[] = {QStringLiteral("wav1001"), QStringLiteral("wav1002"), QStringLiteral("wav1003"),
                         QStringLiteral("wav10")};

void BM_PlayWave(benchmark::State& state) {
    static AudioSinkSound sound;
    size_t i = 0;
    for (int k = 0; k < 3; ++k) sound.PlayWave(Waves[k]); // the first call waits for the server's answer
    // A player's presses come far apart: each call finds the audio thread idle, as in play.
    for (auto _ : state) {
        sound.PlayWave(Waves[i++ % std::size(Waves)]);
        state.PauseTiming();
        QThread::msleep(15);
        state.ResumeTiming();
    }
    sound.StopWave();
}

// The floor of PlayWave: a bare QAudioSink made and started on the window thread on the same samples.
void BM_PlayWave_BareSink(benchmark::State& state) {
    struct Sample {
        QByteArray Image;
        WaveSamples Wave;
    };
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> v;
        for (const QString& n : Waves) {
            Sample s{LoadAssetWave(n), {}};
            s.Wave = ParseWave(s.Image).value_or(WaveSamples{});
            v.push_back(s);
        }
        return v;
    }();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    size_t i = 0;
    for (auto _ : state) {
        const Sample& s = samples[i++ % samples.size()];
        if (sink) sink->stop();
        QAudioFormat format;
        format.setSampleRate(s.Wave.sampleRate);
        format.setChannelCount(s.Wave.channels);
        format.setSampleFormat(s.Wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        auto next = std::make_unique<QBuffer>();
        next->setData(s.Image.constData() + s.Wave.offset, s.Wave.length);
        next->open(QIODevice::ReadOnly);
        sink = std::make_unique<QAudioSink>(device, format);
        sink->start(next.get());
        buffer = std::move(next);
        state.PauseTiming();
        QThread::msleep(15);
        state.ResumeTiming();
    }
    if (sink) sink->stop();
}

struct Goal {
    const char* Action;
    double GoalUs;     // 0: no goal, shown for scale
    const char* Floor; // the benchmark that is this one's floor, or nullptr
};

const std::map<std::string, Goal> Goals = {
    {"BM_NewGame_SameLevel", {"New game at the same level (tiles reused)", 1000, nullptr}},
    {"BM_NewGame_LevelChange", {"New game with a level change (Level One ↔ Three)", 3000, nullptr}},
    {"BM_RevealTile", {"Reveal: press on a face-down tile", 300, nullptr}},
    {"BM_JudgePair_Match", {"Judge a matching pair, zero pause", 0, "BM_RepaintInPlay"}},
    {"BM_JudgePair_Miss", {"Judge a pair that does not match, zero pause", 0, "BM_RepaintInPlay"}},
    {"BM_PreviewTick", {"Preview tick", 0, nullptr}},
    {"BM_ShowChoice", {"ShowChoice (one code of the panel)", 0, nullptr}},
    {"BM_LoadAssetPicture", {"LoadAssetPicture (one 72 × 72 bitmap)", 0, nullptr}},
    {"BM_RepaintInPlay", {"Repaint of the whole in-play screen (for scale)", 0, nullptr}},
    {"BM_PlayWave", {"PlayWave returns (real AudioSinkSound)", 2000, "BM_PlayWave_BareSink"}},
    {"BM_PlayWave_BareSink", {"Bare QAudioSink made and started on the window thread", 0, nullptr}},
};

// Collects the time per iteration of every benchmark in every round.
class RoundReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) Times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> Times; // microseconds
};

std::string Us(double us) {
    char buf[64];
    if (us >= 100)
        std::snprintf(buf, sizeof buf, "%.0f µs", us);
    else if (us >= 10)
        std::snprintf(buf, sizeof buf, "%.1f µs", us);
    else
        std::snprintf(buf, sizeof buf, "%.2f µs", us);
    return buf;
}

} // namespace

BENCHMARK(BM_NewGame_SameLevel)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_NewGame_LevelChange)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_RevealTile)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_JudgePair_Match)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_JudgePair_Miss)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_ShowChoice)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_LoadAssetPicture)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_RepaintInPlay)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(BM_PlayWave)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_PlayWave_BareSink)->Unit(benchmark::kMicrosecond)->Iterations(40);

int main(int argc, char** argv) {
    int rounds = 5;
    std::string table;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--table=", 8) == 0)
            table = argv[i] + 8;
        else
            args.push_back(argv[i]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = static_cast<int>(args.size());
    QApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    RoundReporter reporter;
    for (int r = 0; r < rounds; ++r) benchmark::RunSpecifiedBenchmarks(&reporter);

    std::FILE* out = table.empty() ? stdout : std::fopen(table.c_str(), "w");
    if (!out) return 1;
    static const char* const order[] = {"BM_NewGame_SameLevel", "BM_NewGame_LevelChange", "BM_RevealTile",
                                        "BM_JudgePair_Match",   "BM_JudgePair_Miss",      "BM_PreviewTick",
                                        "BM_ShowChoice",        "BM_LoadAssetPicture",    "BM_RepaintInPlay",
                                        "BM_PlayWave",          "BM_PlayWave_BareSink"};
    for (const char* name : order) {
        const auto t = reporter.Times.find(name);
        if (t == reporter.Times.end()) continue;
        const Goal& g = Goals.at(name);
        const double median = Median(t->second);
        std::string floor = "–";
        if (g.Floor) {
            const auto f = reporter.Times.find(g.Floor);
            if (f != reporter.Times.end()) floor = Us(Median(f->second));
        }
        const std::string goal = g.GoalUs > 0 ? "< " + Us(g.GoalUs) : "–";
        const char* verdict = g.GoalUs <= 0 ? "–" : (median < g.GoalUs ? "met" : "**not met**");
        std::fprintf(out, "| %s | %s | %s | %s | %s |\n", g.Action, Us(median).c_str(), goal.c_str(), floor.c_str(),
                     verdict);
    }
    if (out != stdout) std::fclose(out);
    // The window and the sound service are statics: the process ends without their teardown, as the game does.
    EndProgram(0);
}
