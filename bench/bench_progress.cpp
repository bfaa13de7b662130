// The record of games as the player meets it: what handing a finished game to the record costs the
// window's thread, against the same game not recorded, and how long the Progress window takes to
// open, charts drawn, over 10,000 recorded games, against the same window over an empty record; and
// a teacher's window over 100,000 games of 500 pupils on a private school's server, for one pupil
// and for a class of 30.
//   bench_progress [TABLE-FILE]          one Markdown row per figure: median, worst, goal, floor, verdict
//   bench_progress --record FILE [N]     writes a record of N games (10,000) for the start-up runs
#include "progress/progressroom.h"
#include "progress/gamestablemodel.h"
#include "progress/progresswindow.h"
#include "progress/recordsource.h"
#include "progress/schoolsource.h"
#include "tests/common/databaseserver.h"
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QChartView>
#include <QTemporaryDir>
#include <QLocale>
#include <QTimer>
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

// Opens the window over a record, chooses the player's set and draws it whole, charts included: over
// every game, the widest range of dates the window charts.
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

// The school: 100,000 games of 500 pupils in classes of 30 (C00 to C16, the last of 20), each
// pupil's 200 games over the five built-in sets, loaded in one statement; the teacher has two classes.
constexpr int SchoolGames = 100000, Pupils = 500, ClassSize = 30;
constexpr const char* LoadSchool =
    "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, "
    "tiles_turned, seconds, score, verdict, computer_strength) "
    "SELECT gen_random_uuid(), 'C' || lpad(((n % 500) / 30)::text, 2, '0'), "
    "to_char(timestamp '2026-09-01' + n * interval '3 minutes', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), "
    "'Pupil ' || (n % 500), (ARRAY['alphabet', 'math', 'pictures', 'patterns', 'sounds'])[1 + (n / 500) % 5], 0, "
    "1 + n % 3, 1 + n % 2, n % 2, 6 + 2 * (n % 3), 12 + 4 * (n % 3) + n % 11, 40 + n % 50, "
    "CASE WHEN n % 2 = 1 THEN 300 + n % 90 END, CASE WHEN n % 2 = 1 THEN 'good-play' END, NULL "
    "FROM generate_series(0, 99999) AS n; ANALYZE games";

// Opens the teacher's window on its school's server, waits on the window's thread for its answers
// until `ready`, then draws it whole.
template <typename Ready>
double TeacherOpenMs(ProgressRecord& local, const SchoolSettings& school, const QString& player, Ready ready) {
    const auto t0 = Clock::now();
    ProgressWindow window(std::make_unique<SchoolSource>(std::make_unique<RecordSource>(local), school));
    window.show();
    if (!player.isEmpty()) window.Show(player, QStringLiteral("alphabet"), false);
    const auto give_up = Clock::now() + std::chrono::seconds(30);
    QTimer wake;  // so that a window that never gets its rows is given up
    wake.start(100);
    while (!ready(window) && Clock::now() < give_up) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QPixmap drawn = window.grab();
    const double ms = MsSince(t0);
    if (!ready(window)) std::fprintf(stderr, "the teacher's window did not show its rows: %s\n", qPrintable(window.Notice()));
    if (drawn.isNull()) std::fprintf(stderr, "the window drew nothing\n");
    return ms;
}

// The teacher's rows: one pupil's set (40 games) and a class of 30 (6,000 games of every set),
// each window with the class overview, alternating with the same window over one local game.
bool SchoolRows(std::FILE* out, ProgressRecord& oneGame) {
    PrivateDatabaseServer server;
    if (const QString error = server.Start(); !error.isEmpty()) {
        std::fprintf(stderr, "no private database server: %s\n", qPrintable(error));
        return false;
    }
    const auto load0 = Clock::now();
    for (const QString& error : {server.MakeSchoolDatabase(),
                                 server.AddTeacherLogin(QStringLiteral("bench_teacher"), {QStringLiteral("C00"), QStringLiteral("C01")}),
                                 server.Sql(QString::fromLatin1(LoadSchool), QStringLiteral("twindle"))})
        if (!error.isEmpty()) {
            std::fprintf(stderr, "the school was not loaded: %s\n", qPrintable(error));
            return false;
        }
    const double loadMs = MsSince(load0);
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("bench_teacher")).toLocal8Bit());
    const SchoolSettings school{QStringLiteral("school"), QStringLiteral("C00"), true, {}};
    QTemporaryDir dir;
    ProgressRecord local(dir.filePath(QStringLiteral("teacher.sqlite")));
    const int pupilGames = SchoolGames / Pupils / 5, classGames = SchoolGames / Pupils * ClassSize;
    const auto pupilShown = [&](ProgressWindow& w) {
        return w.Table().rowCount() == pupilGames && w.Overview().rowCount() == ClassSize;
    };
    const auto classShown = [&](ProgressWindow& w) {
        return w.Table().rowCount() == classGames && w.Overview().rowCount() == ClassSize;
    };
    TeacherOpenMs(local, school, QStringLiteral("Pupil 0"), pupilShown);  // the driver's code loaded once
    std::vector<double> pupil, wholeClass, floor;
    for (int round = 0; round < 9; ++round) {
        pupil.push_back(TeacherOpenMs(local, school, QStringLiteral("Pupil 0"), pupilShown));
        wholeClass.push_back(TeacherOpenMs(local, school, QString(), classShown));
        floor.push_back(OpenMs(oneGame));
    }
    qunsetenv("PGSERVICEFILE");
    const double p = Median(pupil), c = Median(wholeClass), f = Median(floor);
    std::fprintf(out,
                 "| Teacher's Progress window, one pupil's set (%d games) of 100,000 games of 500 pupils on the school's "
                 "server, connection, class overview and charts drawn | %.1f ms (worst %.1f) | < 300 ms | %.1f ms over one "
                 "game on this computer | %s |\n",
                 pupilGames, p, Worst(pupil), f, p < 300 ? "met" : "**not met**");
    std::fprintf(out,
                 "| Teacher's Progress window, a class of 30, whole class and every set (%s games), the same server | %.1f ms "
                 "(worst %.1f) | < 1 s | %.1f ms over one game on this computer | %s |\n",
                 qPrintable(QLocale(QLocale::English).toString(classGames)), c, Worst(wholeClass), f,
                 c < 1000 ? "met" : "**not met**");
    std::fprintf(out, "| Loading the school's 100,000 games into the private server (one INSERT … SELECT, then ANALYZE) | %.0f ms | – | – | measured |\n",
                 loadMs);
    return true;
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
                 "| Progress window opened, date charts drawn (every game: 3,334 of the set shown, each level's games, rolling mean "
                 "and trend), 10,000 games | %.1f ms (worst %.1f) | < 300 ms | "
                 "%.1f ms with one game | %s |\n",
                 o, Worst(opens), f, o < 300 ? "met" : "**not met**");
    std::fprintf(out, "| Opening the record of 10,000 games (its file checked) | %.1f ms (worst %.1f) | – | %.1f ms with one game | measured |\n",
                 Median(recordOpens), Worst(recordOpens), Median(emptyOpens));
    const bool school = SchoolRows(out, empty);
    if (out != stdout) std::fclose(out);
    return school ? 0 : 4;
}
