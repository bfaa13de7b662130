// The record of games as the player meets it: what handing a finished game to the record costs the
// window's thread, against the same game not recorded, and how long the Progress window takes to
// open, charts drawn, over 10,000 recorded games, against the same window over an empty record.
//   bench_progress [TABLE-FILE]          one Markdown row per figure: median, worst, goal, floor, verdict
//   bench_progress --record FILE [N]     writes a record of N games (10,000) for the start-up runs
#include "progress/progressroom.h"
#include "progress/progresswindow.h"
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QChartView>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

GameRecord RecordedGame(int n) {
    GameRecord g;
    g.ended = QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc()).addSecs(60 * n);
    g.player = QStringLiteral("Ana");
    g.imageSet = QStringLiteral("Alphabet");
    g.level = 1 + n % 3;
    g.strategy = 1 + n % 2;
    g.scored = n % 2;
    g.pairs = 6 + 2 * (g.level - 1);
    g.tilesTurned = 2 * g.pairs + n % 11;
    g.seconds = 40 + n % 50;
    if (g.scored) {
        g.score = 300 + n % 90;
        g.verdict = QStringLiteral("Great job!");
    }
    return g;
}

// Opens the window over a record, chooses the player's set and draws it whole, charts included.
double OpenMs(ProgressRecord& record) {
    const auto t0 = Clock::now();
    ProgressWindow window(record);
    window.show();
    window.Show(QStringLiteral("Ana"), QStringLiteral("Alphabet"), false);
    const QPixmap drawn = window.grab();
    const double ms = MsSince(t0);
    if (drawn.isNull()) std::fprintf(stderr, "the window drew nothing\n");
    return ms;
}

// The last pair of a game on the real window, the press and release of its second tile: the game
// over, its screen and, with the record attached, the rows handed to it.
double LastPairMs(BenchArena& b) {
    frmArena& a = b.A();
    a.NewGame();
    const int n = a.ThisGame.Tiles.Count(a.ThisGame.Level);
    std::map<int32_t, std::vector<int16_t>> byKey;
    for (int i = 0; i < n; ++i) byKey[a.ThisGame.Tiles.Item(i + 1)->MatchKey].push_back(int16_t(i));
    double ms = 0;
    size_t left = byKey.size();
    for (const auto& [key, pair] : byKey) {
        a.imgTile_MouseDown(pair[0], Qt::LeftButton, Qt::NoModifier);
        a.imgTile_MouseUp(pair[0], Qt::LeftButton, Qt::NoModifier);
        const auto t0 = Clock::now();
        a.imgTile_MouseDown(pair[1], Qt::LeftButton, Qt::NoModifier);
        a.imgTile_MouseUp(pair[1], Qt::LeftButton, Qt::NoModifier);
        if (--left == 0) ms = MsSince(t0);
    }
    if (a.ThisGame.Status != 0) std::fprintf(stderr, "the game did not end\n");
    return ms;
}

int MakeRecord(const QString& path, int games) {
    ProgressRecord record(path);
    for (int n = 0; n < games; ++n) {
        GameRecord g = RecordedGame(n);
        g.player = QStringLiteral("Player");
        g.imageSet = n % 2 ? QStringLiteral("Pictures") : QStringLiteral("Alphabet");
        record.Record(g);
    }
    return record.WaitForWrites(std::chrono::minutes(5)) ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--record") == 0)
        return MakeRecord(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 10000);
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) return 2;
    QTemporaryDir dir;

    // A game over on the real window with the record attached, alternating with the same window
    // without it; the record's file is open before the first game, as after the first frame.
    std::vector<double> overRecorded, overUnrecorded;
    {
        SilentSound sound;
        BenchArena plain(&sound, [](int) {});
        BenchArena recorded(&sound, [](int) {});
        auto* room = new ProgressRoom(&recorded.A(), dir.filePath("window.sqlite"));
        room->WaitUntilOpen();
        for (auto* b : {&plain, &recorded}) LastPairMs(*b);
        for (int round = 0; round < 101; ++round) {
            overUnrecorded.push_back(LastPairMs(plain));
            overRecorded.push_back(LastPairMs(recorded));
            room->WaitUntilOpen().WaitForWrites(std::chrono::seconds(10));
        }
    }

    // Handing in a game, one after another as games end, the writer done before the next one.
    std::vector<double> recorded, unrecorded;
    {
        ProgressRecord record(dir.filePath("record.sqlite"));
        for (int n = 0; n < 400; ++n) {
            const bool record_it = n % 2 == 0;
            auto t0 = Clock::now();
            GameRecord g = RecordedGame(n);
            if (record_it) record.Record(g);
            (record_it ? recorded : unrecorded).push_back(MsSince(t0));
            record.WaitForWrites(std::chrono::seconds(10));
        }
    }

    // The window over 10,000 games of one player, of three image sets, and over an empty record.
    ProgressRecord big(dir.filePath("big.sqlite"));
    for (int n = 0; n < 10000; ++n) {
        GameRecord g = RecordedGame(n);
        if (n % 3) g.imageSet = n % 3 == 1 ? QStringLiteral("Math") : QStringLiteral("Sounds");
        big.Record(g);
    }
    if (!big.WaitForWrites(std::chrono::minutes(5))) return 3;
    ProgressRecord empty(dir.filePath("empty.sqlite"));
    GameRecord one = RecordedGame(0);
    empty.Record(one);
    empty.WaitForWrites(std::chrono::seconds(10));
    // Opening the record itself (checking the file), as the game does once after its first frame.
    std::vector<double> recordOpens, emptyOpens;
    for (int round = 0; round < 9; ++round) {
        auto t0 = Clock::now();
        { ProgressRecord again(dir.filePath("big.sqlite")); recordOpens.push_back(MsSince(t0)); }
        t0 = Clock::now();
        { ProgressRecord again(dir.filePath("empty.sqlite")); emptyOpens.push_back(MsSince(t0)); }
    }
    std::vector<double> opens, floorOpens;
    OpenMs(empty);  // the first window loads the chart's and the driver's code
    for (int round = 0; round < 15; ++round) {
        opens.push_back(OpenMs(big));
        floorOpens.push_back(OpenMs(empty));
    }

    const double go = Median(overRecorded), gu = Median(overUnrecorded);
    std::fprintf(out, "| Game over on the real window with the record attached (last pair's press and release) | %.3f ms (worst %.3f) | "
                 "< 1 ms more | %.3f ms without the record (+%.3f ms) | %s |\n",
                 go, Worst(overRecorded), gu, go - gu, go - gu < 1.0 ? "met" : "**not met**");
    const double r = Median(recorded), u = Median(unrecorded);
    std::fprintf(out, "| Recording a finished game, window's thread | %.3f ms (worst %.3f) | < 1 ms | %.3f ms not recorded | %s |\n",
                 r, Worst(recorded), u, r - u < 1.0 ? "met" : "**not met**");
    const double o = Median(opens), f = Median(floorOpens);
    std::fprintf(out,
                 "| Progress window opened, charts drawn, 10,000 games (3,334 of the set shown) | %.1f ms (worst %.1f) | < 300 ms | "
                 "%.1f ms with one game | %s |\n",
                 o, Worst(opens), f, o < 300 ? "met" : "**not met**");
    std::fprintf(out, "| Opening the record of 10,000 games (its file checked) | %.1f ms (worst %.1f) | – | %.1f ms with one game | measured |\n",
                 Median(recordOpens), Worst(recordOpens), Median(emptyOpens));
    if (out != stdout) std::fclose(out);
    return 0;
}
