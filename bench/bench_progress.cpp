// The record of games as the player meets it: what handing a finished game to the record costs the
// window's thread, against the same game not recorded, and how long the Progress window takes to
// open, charts drawn, over 10,000 recorded games, against the same window over an empty record.
//   bench_progress [TABLE-FILE]   one Markdown row per figure: median, worst, goal, floor, verdict
#include "progress/progresswindow.h"

#include <QApplication>
#include <QChartView>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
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

GameRecord Game(int n) {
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) return 2;
    QTemporaryDir dir;

    // Handing in a game, one after another as games end, the writer done before the next one.
    std::vector<double> recorded, unrecorded;
    {
        ProgressRecord record(dir.filePath("record.sqlite"));
        for (int n = 0; n < 400; ++n) {
            const bool record_it = n % 2 == 0;
            auto t0 = Clock::now();
            GameRecord g = Game(n);
            if (record_it) record.Record(g);
            (record_it ? recorded : unrecorded).push_back(MsSince(t0));
            record.WaitForWrites(std::chrono::seconds(10));
        }
    }

    // The window over 10,000 games of one player, of three image sets, and over an empty record.
    ProgressRecord big(dir.filePath("big.sqlite"));
    for (int n = 0; n < 10000; ++n) {
        GameRecord g = Game(n);
        if (n % 3) g.imageSet = n % 3 == 1 ? QStringLiteral("Math") : QStringLiteral("Sounds");
        big.Record(g);
    }
    if (!big.WaitForWrites(std::chrono::minutes(5))) return 3;
    ProgressRecord empty(dir.filePath("empty.sqlite"));
    GameRecord one = Game(0);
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
