// The timing the player feels, on the real window of the offscreen platform with the real pause:
// the judged pause, the preview sweep's ticks and the game-over dance. Each is measured beside its
// floor, a bare QThread::msleep or QTimer of the same length, in the same run.
//   bench_timing [TABLE-FILE]   one Markdown row per figure: median and worst error, goal, floor
#include "bench/bench_common.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/timercontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void Press(frmArena& a, int i) {
    ImageControl* tile = a.TileImage(i);
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
}
void Release(frmArena& a, int i) {
    ImageControl* tile = a.TileImage(i);
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
}

// Runs the event loop until done() holds or the time is up.
template <class F>
void SpinUntil(F done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

struct Row {
    std::string Figure;
    std::vector<double> Errors; // ms, measured minus expected
    std::vector<double> Floor;
    double Tolerance;
};

// Indexes of the tiles still face down, grouped into matching pairs.
std::vector<std::pair<int, int>> MatchingPairs(const frmArena& a) {
    std::vector<std::pair<int, int>> pairs;
    const int n = a.ThisGame.Tiles.Count(a.ThisGame.Level);
    std::vector<bool> used(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        if (used[static_cast<size_t>(i)]) continue;
        for (int j = i + 1; j < n; ++j)
            if (!used[static_cast<size_t>(j)] &&
                a.ThisGame.Tiles.Item(i + 1)->MatchKey == a.ThisGame.Tiles.Item(j + 1)->MatchKey) {
                used[static_cast<size_t>(i)] = used[static_cast<size_t>(j)] = true;
                pairs.push_back({i, j});
                break;
            }
    }
    return pairs;
}

// The judged pause at Speed 500: from the release on the second tile of a matching pair until
// both tiles are cleared, alternating with a bare msleep of the same length.
Row JudgedPause(int samples) {
    SilentSound sound;
    BenchArena b(&sound, RealPause);
    frmArena& a = b.A();
    a.ThisGame.Speed = 500;
    Row row{"Judged pause at Speed 500: release → pair cleared", {}, {}, 10};
    while (static_cast<int>(row.Errors.size()) < samples) {
        a.NewGame();
        for (const auto& [first, second] : MatchingPairs(a)) {
            if (static_cast<int>(row.Errors.size()) >= samples) break;
            Press(a, first);
            Release(a, first);
            Press(a, second);
            QCoreApplication::processEvents();
            const auto t0 = Clock::now();
            Release(a, second);
            const double ms = MsSince(t0);
            if (a.TileImage(first)->Tag() != QLatin1String("0") || a.TileImage(second)->Tag() != QLatin1String("0"))
                std::fprintf(stderr, "bench_timing: a matching pair was not cleared\n");
            row.Errors.push_back(ms - 500);
            const auto f0 = Clock::now();
            RealPause(500);
            row.Floor.push_back(MsSince(f0) - 500);
        }
    }
    return row;
}

// Records the time of every tick of a timer control.
struct TickLog {
    std::vector<Clock::time_point> Ticks;
    QMetaObject::Connection Link;
    explicit TickLog(TimerControl* t) {
        Link = QObject::connect(t, &TimerControl::Tick, t, [this] { Ticks.push_back(Clock::now()); });
    }
    ~TickLog() { QObject::disconnect(Link); }
};

// The gaps from start to the first tick and between later ticks, minus the expected ones.
void Gaps(std::vector<double>& out, Clock::time_point start, const std::vector<Clock::time_point>& ticks,
          double first, double later) {
    Clock::time_point prev = start;
    for (size_t k = 0; k < ticks.size(); ++k) {
        out.push_back(std::chrono::duration<double, std::milli>(ticks[k] - prev).count() - (k == 0 ? first : later));
        prev = ticks[k];
    }
}

// A bare precise QTimer ticking count times, the first after first ms, then every later ms.
std::vector<Clock::time_point> BareTicks(int count, int first, int later) {
    std::vector<Clock::time_point> ticks;
    QTimer t;
    t.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t, &QTimer::timeout, [&] {
        ticks.push_back(Clock::now());
        t.setInterval(later);
        if (static_cast<int>(ticks.size()) >= count) t.stop();
    });
    t.start(first);
    SpinUntil([&] { return static_cast<int>(ticks.size()) >= count; }, first + later * count + 2000);
    return ticks;
}

// Preview sweeps over the twenty tiles of Level Three at Speed 100, that is a tick every 200 ms.
Row PreviewTicks(int sweeps) {
    SilentSound sound;
    BenchArena b(&sound, RealPause, "[Game Settings]\r\nLevel=3\r\n");
    frmArena& a = b.A();
    TimerControl* timer = a.findChild<TimerControl*>(QStringLiteral("tmrPreview"));
    Row row{"Preview ticks at Speed 100 (every 200 ms)", {}, {}, 10};
    const int n = a.ThisGame.Tiles.Count(a.ThisGame.Level);
    for (int s = 0; s < sweeps; ++s) {
        a.NewGame();
        a.ThisGame.Speed = 100;
        TickLog log(timer);
        const auto start = Clock::now();
        a.imgPreview_Click(7);
        SpinUntil([&] { return !timer->Enabled(); }, 200 * (n + 1) + 2000);
        Gaps(row.Errors, start, log.Ticks, 200, 200);
        const auto floorStart = Clock::now();
        Gaps(row.Floor, floorStart, BareTicks(n + 1, 200, 200), 200, 200);
    }
    return row;
}

// Plays a game through with a short pause; returns when the last pair has been cleared.
Clock::time_point PlayToTheEnd(frmArena& a) {
    a.NewGame();
    a.ThisGame.Speed = 100;
    Clock::time_point end;
    for (const auto& [first, second] : MatchingPairs(a)) {
        Press(a, first);
        Release(a, first);
        Press(a, second);
        Release(a, second);
        end = Clock::now();
    }
    return end;
}

// The game-over dance of an unscored game: the first after start-up ticks 500 ms after the end,
// then every 250 ms; a later game over ticks first after 250 ms.
// Each window is new, so that its first game over is the first after start-up.
std::pair<Row, Row> Dance(int windows, int ticks) {
    Row first{"First game-over frame after start-up (500 ms)", {}, {}, 15};
    Row later{"Later game-over frames (every 250 ms)", {}, {}, 15};
    for (int w = 0; w < windows; ++w) {
    SilentSound sound;
    BenchArena b(&sound, RealPause, "[Game Settings]\r\nScoring=False\r\n");
    frmArena& a = b.A();
    TimerControl* timer = a.findChild<TimerControl*>(QStringLiteral("tmrWinner"));
    for (int game = 0; game < 2; ++game) {
        TickLog log(timer);
        const auto end = PlayToTheEnd(a);
        SpinUntil([&] { return static_cast<int>(log.Ticks.size()) >= ticks; }, 500 + 250 * ticks + 2000);
        std::vector<double> gaps;
        Gaps(gaps, end, log.Ticks, game == 0 ? 500 : 250, 250);
        if (gaps.empty()) continue;
        if (game == 0) first.Errors.push_back(gaps.front());
        else later.Errors.push_back(gaps.front());
        later.Errors.insert(later.Errors.end(), gaps.begin() + 1, gaps.end());

        std::vector<double> bare;
        const auto bareStart = Clock::now();
        Gaps(bare, bareStart, BareTicks(ticks, game == 0 ? 500 : 250, 250), game == 0 ? 500 : 250, 250);
        if (bare.empty()) continue;
        if (game == 0) first.Floor.push_back(bare.front());
        else later.Floor.push_back(bare.front());
        later.Floor.insert(later.Floor.end(), bare.begin() + 1, bare.end());
    }
    }
    return {first, later};
}

std::string Signed(double ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.2f ms", ms);
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) return 1;

    std::vector<Row> rows;
    rows.push_back(JudgedPause(12));
    rows.push_back(PreviewTicks(1));
    auto [first, later] = Dance(2, 5);
    rows.push_back(first);
    rows.push_back(later);

    for (const Row& r : rows) {
        const double worst = Worst(r.Errors);
        const bool met = !r.Errors.empty() && std::abs(worst) <= r.Tolerance;
        std::fprintf(out, "| %s | %s | %s | ±%.0f ms | %s / %s | %zu | %s |\n", r.Figure.c_str(),
                     Signed(Median(r.Errors)).c_str(), Signed(worst).c_str(), r.Tolerance,
                     Signed(Median(r.Floor)).c_str(), Signed(Worst(r.Floor)).c_str(), r.Errors.size(),
                     met ? "met" : "**not met**");
    }
    if (out != stdout) std::fclose(out);
    return 0;
}
