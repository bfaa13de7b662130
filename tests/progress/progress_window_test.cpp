// The Progress window over a known record: its charts' lines, the summary a screen reader reads,
// the table, the exported file and forgetting a player.
#include "progress/datechart.h"
#include "progress/gamestablemodel.h"
#include "progress/progresswindow.h"
#include "progress/recordsource.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimeZone>
#include <QDateTimeAxis>
#include <QLocale>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime Start(QDate(2026, 5, 4), QTime(16, 0), QTimeZone::utc());

GameRecord Game(int minute, QString player, int level, int pairs, int tilesTurned, int seconds) {
    GameRecord g;
    g.ended = Start.addSecs(60 * minute);
    g.player = std::move(player);
    g.imageSet = QStringLiteral("alphabet");
    g.level = level;
    g.strategy = 1;
    g.pairs = pairs;
    g.tilesTurned = tilesTurned;
    g.seconds = seconds;
    return g;
}

// A game's place on a chart's date axis.
double At(int minute) { return double(Start.addSecs(60 * minute).toMSecsSinceEpoch()); }
double Midnight(QDate day) { return double(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()); }

QList<QPointF> PointsOf(QChart* chart, const QString& name) {
    for (auto* s : chart->series())
        if (s->name() == name) return qobject_cast<QXYSeries*>(s)->points();
    ADD_FAILURE() << "no line " << name.toStdString();
    return {};
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        record.emplace(dir.filePath("progress.sqlite"));
        // Ana's Alphabet: three games at level one getting better, one at level two; Ben's Math.
        for (const auto& g : {Game(0, "Ana", 1, 6, 19, 80), Game(1, "Ana", 2, 8, 30, 120), Game(2, "Ana", 1, 6, 16, 61),
                              Game(3, "Ana", 1, 6, 13, 45)})
            record->Record(g);
        GameRecord math = Game(4, "Ben", 3, 10, 28, 99);
        math.imageSet = "math";
        record->Record(math);
        GameRecord own = Game(5, "Ana", 1, 6, 12, 30);
        own.ownSet = true;
        own.imageSet = "Alphabet";   // named like the built-in set
        record->Record(own);
        ASSERT_TRUE(record->WaitForWrites(std::chrono::seconds(20)));
    }
    QTemporaryDir dir;
    std::optional<ProgressRecord> record;
};

TEST_F(ProgressWindowTest, TheChartsDrawOneLinePerLevelOverThePlayersGamesOfTheSet) {
    ProgressWindow window(*record);
    window.show();
    ASSERT_TRUE(window.Show("Ana", "alphabet", false));
    // Each game at the time it ended, the axis over the days of every game.
    EXPECT_EQ(PointsOf(window.TurnsChart(), "Level One"),
              (QList<QPointF>{{At(0), 19.0 / 6}, {At(2), 16.0 / 6}, {At(3), 13.0 / 6}}));
    EXPECT_EQ(PointsOf(window.TurnsChart(), "Level Two"), (QList<QPointF>{{At(1), 30.0 / 8}}));
    EXPECT_EQ(PointsOf(window.TurnsChart(), "Best: one turn per pair"),
              (QList<QPointF>{{Midnight(Start.date()), 2}, {Midnight(Start.date().addDays(1)), 2}}));
    EXPECT_EQ(PointsOf(window.SecondsChart(), "Level One"), (QList<QPointF>{{At(0), 80}, {At(2), 61}, {At(3), 45}}));
    EXPECT_EQ(PointsOf(window.SecondsChart(), "Level Two"), (QList<QPointF>{{At(1), 120}}));
    EXPECT_EQ(PointsOf(window.SecondsChart(), "Level One, mean of the last 5 games"),
              (QList<QPointF>{{At(0), 80}, {At(2), 70.5}, {At(3), 62}}));
    EXPECT_EQ(PointsOf(window.SecondsChart(), "Level One, trend").size(), 2);
    EXPECT_EQ(window.TurnsChart()->series().size(), 7) << "games, mean and trend of two levels, and the best possible";
    EXPECT_EQ(window.Summary(),
              "Alphabet, Level One: 3 games in all, about 2.7 tiles per pair\n"
              "Alphabet, Level Two: 1 game in all, about 3.8 tiles per pair");

    // An own set of the same name is a set of its own.
    ASSERT_TRUE(window.Show("Ana", "Alphabet", true));
    EXPECT_EQ(PointsOf(window.TurnsChart(), "Level One"), (QList<QPointF>{{At(5), 2}}));
    EXPECT_EQ(window.Table().rowCount(), 1);
}

// A parent picks the last month, the last week or two days of her own: the charts, the table and
// the summary show that range's games, compared with the same time before it.
TEST(ProgressWindowDates, ChoosingARangeShowsItsGamesInTheChartsTableAndSummary) {
    QTemporaryDir dir;
    ProgressRecord record(dir.filePath("progress.sqlite"));
    const QDateTime now(QDate(2026, 5, 20), QTime(12, 0), QTimeZone::utc());
    const auto on = [&](int month, int day, int tiles) {
        GameRecord g = Game(0, "Ana", 1, 6, tiles, 40);
        g.ended = QDateTime(QDate(2026, month, day), QTime(16, 0), QTimeZone::utc());
        return g;
    };
    for (const auto& g : {on(1, 10, 30), on(4, 5, 24), on(4, 10, 24), on(5, 10, 18), on(5, 15, 18), on(5, 18, 18)})
        record.Record(g);
    ASSERT_TRUE(record.WaitForWrites(std::chrono::seconds(20)));
    ProgressWindow window(record);
    window.Now = [&] { return now; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.Show("Ana", "alphabet", false));
    EXPECT_EQ(window.Table().rowCount(), 6) << "every game until a range is chosen";
    QComboBox* dates = nullptr;
    for (auto* box : window.findChildren<QComboBox*>())
        if (box->accessibleName() == "Dates") dates = box;
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->currentText(), "All games");

    struct Case {
        const char* what;
        DateChoice choice;
        int games;
        QString summary;
        QDate first, last;  // the days the date axis spans
    };
    const Case cases[] = {
        {"the last month", {DateSpan::LastMonth}, 3,
         "Alphabet, Level One: 3 games this month, about 3.0 tiles per pair, down from 4.0 last month", QDate(2026, 4, 21),
         QDate(2026, 5, 21)},
        {"the last week", {DateSpan::LastWeek}, 2,
         "Alphabet, Level One: 2 games this week, about 3.0 tiles per pair, about the same as last week", QDate(2026, 5, 14),
         QDate(2026, 5, 21)},
        {"April", {DateSpan::Between, QDate(2026, 4, 1), QDate(2026, 4, 30)}, 2,
         "Alphabet, Level One: 2 games from 01/04/2026 to 30/04/2026, about 4.0 tiles per pair", QDate(2026, 4, 1),
         QDate(2026, 5, 1)},
        {"this term", {DateSpan::ThisTerm}, 5, "Alphabet, Level One: 5 games this term, about 3.4 tiles per pair",
         QDate(2026, 4, 1), QDate(2026, 5, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.ChooseDates(c.choice);
        EXPECT_EQ(window.Table().rowCount(), c.games);
        EXPECT_EQ(PointsOf(window.TurnsChart(), "Level One").size(), c.games);
        EXPECT_EQ(window.Summary(), c.summary);
        auto* axis = qobject_cast<QDateTimeAxis*>(window.TurnsChart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->min(), QDateTime(c.first, QTime(0, 0)));
        EXPECT_EQ(axis->max(), QDateTime(c.last, QTime(0, 0)));
        EXPECT_EQ(dates->currentIndex(), int(c.choice.span));
    }
    // The chooser itself, by keyboard: Alt+D and the arrow keys.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dates);
    QTest::keyClick(dates, Qt::Key_Up);
    EXPECT_EQ(dates->currentText(), "The last month");
    EXPECT_EQ(window.Table().rowCount(), 3);
}

// A child who turned tiles but cleared no pair in a game of several players: the table shows her
// tiles, and the chart of tiles per pair leaves that game out instead of charting it at none.
TEST(ProgressWindowPairs, AGameWithoutAPairHasNoPointOfTilesPerPair) {
    QTemporaryDir dir;
    ProgressRecord record(dir.filePath("progress.sqlite"));
    for (const auto& g : {Game(0, "Maya", 1, 0, 4, 30), Game(1, "Maya", 1, 2, 10, 31), Game(2, "Maya", 1, 0, 6, 32),
                          Game(3, "Maya", 1, 3, 9, 33)})
        record.Record(g);
    ASSERT_TRUE(record.WaitForWrites(std::chrono::seconds(20)));
    ProgressWindow window(record);
    ASSERT_TRUE(window.Show("Maya", "alphabet", false));
    EXPECT_EQ(PointsOf(window.TurnsChart(), "Level One"), (QList<QPointF>{{At(1), 5.0}, {At(3), 3.0}}));
    EXPECT_EQ(PointsOf(window.SecondsChart(), "Level One"), (QList<QPointF>{{At(0), 30}, {At(1), 31}, {At(2), 32}, {At(3), 33}}));
    EXPECT_EQ(window.Summary(), "Alphabet, Level One: 4 games in all, about 3.8 tiles per pair");
    QStringList turned;
    for (int row = 0; row < window.Table().rowCount(); ++row) turned << window.Table().data(window.Table().index(row, 8)).toString();
    EXPECT_EQ(turned, (QStringList{"9", "6", "10", "4"}));

    // Only games without a pair: the seconds are charted, the tiles per pair not at all.
    ProgressRecord alone(dir.filePath("alone.sqlite"));
    alone.Record(Game(0, "Maya", 1, 0, 4, 30));
    ASSERT_TRUE(alone.WaitForWrites(std::chrono::seconds(20)));
    ProgressWindow second(alone);
    ASSERT_TRUE(second.Show("Maya", "alphabet", false));
    EXPECT_TRUE(PointsOf(second.TurnsChart(), "Level One").isEmpty());
    EXPECT_EQ(second.Summary(), "Alphabet, Level One: 1 game in all");
}

TEST_F(ProgressWindowTest, TheTableListsTheGamesNewestFirstAndExportsThemAsShown) {
    ProgressWindow window(*record);
    ASSERT_TRUE(window.Show("Ana", "alphabet", false));
    const auto& table = window.Table();
    ASSERT_EQ(table.rowCount(), 4);
    QStringList firstColumn, turned;
    for (int row = 0; row < 4; ++row) {
        firstColumn << table.data(table.index(row, 0)).toString();
        turned << table.data(table.index(row, 8)).toString();
    }
    EXPECT_EQ(firstColumn,
              (QStringList{"2026-05-04 16:03:00", "2026-05-04 16:02:00", "2026-05-04 16:01:00", "2026-05-04 16:00:00"}));
    EXPECT_EQ(turned, (QStringList{"13", "16", "30", "19"}));
    EXPECT_EQ(table.headerData(8, Qt::Horizontal).toString(), "Tiles turned");

    const QString csv = dir.filePath("ana.csv");
    window.ChooseCsvFile = [&] { return csv; };
    window.ChooseEveryone = [](const QString&) { return false; };
    window.ExportCsv();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              "\xEF\xBB\xBF"
              "Ended,Player,Image set,Own set,Level,Strategy,Scored,Pairs,Tiles turned,Seconds,Score,Verdict,Computer\r\n"
              "2026-05-04 16:03:00,Ana,Alphabet,No,One,Direct Match,No,6,13,45,,,\r\n"
              "2026-05-04 16:02:00,Ana,Alphabet,No,One,Direct Match,No,6,16,61,,,\r\n"
              "2026-05-04 16:01:00,Ana,Alphabet,No,Two,Direct Match,No,8,30,120,,,\r\n"
              "2026-05-04 16:00:00,Ana,Alphabet,No,One,Direct Match,No,6,19,80,,,\r\n");
}

// A record written before sets and verdicts were filed under keys: once opened, the window shows
// the same words as before, in its choosers (in the same order), its table, its summary and the
// spreadsheet.
TEST(ProgressWindowOfAnOlderRecord, ShowsTheSetsAndVerdictsAsTheyWereShownBefore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("second version"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql :
             {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version (version) VALUES (2)",
              "CREATE TABLE games (ended_at TEXT NOT NULL, player TEXT NOT NULL, image_set TEXT NOT NULL, "
              "level INTEGER NOT NULL, strategy INTEGER NOT NULL, scored INTEGER NOT NULL, pairs INTEGER NOT NULL, "
              "tiles_turned INTEGER NOT NULL, seconds INTEGER NOT NULL, score INTEGER, verdict TEXT, "
              "own_set INTEGER NOT NULL DEFAULT 0, computer_strength INTEGER)",
              "CREATE INDEX games_by_player_set ON games (player, image_set, own_set, ended_at)",
              "INSERT INTO games VALUES ('2026-05-04T16:00:00.000Z', 'Ana', 'Sounds', 2, 1, 1, 8, 20, 41, 150, 'Best Yet', 0, NULL)",
              "INSERT INTO games VALUES ('2026-05-04T16:01:00.000Z', 'Ana', 'Sounds', 1, 1, 1, 6, 12, 30, 99, 'WOW!', 1, NULL)",
              "INSERT INTO games VALUES ('2026-05-04T16:02:00.000Z', 'Ana', 'Zoo', 1, 1, 0, 6, 12, 30, NULL, NULL, 1, NULL)",
              "INSERT INTO games VALUES ('2026-05-04T16:03:00.000Z', 'Ana', 'Alphabet', 1, 1, 0, 6, 12, 30, NULL, NULL, 0, NULL)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second version"));
    ProgressRecord record(path);
    ProgressWindow window(record);
    ASSERT_TRUE(window.Show("Ana", "sounds", false)) << "the built-in set is not filed under its key";
    auto* sets = window.findChildren<QComboBox*>().at(1);
    QStringList shown;
    for (int i = 0; i < sets->count(); ++i) shown << sets->itemText(i);
    EXPECT_EQ(shown, (QStringList{"Alphabet", "Sounds", "Sounds (own set)", "Zoo (own set)"})) << "in the order shown before";
    ASSERT_EQ(window.Table().rowCount(), 1);
    EXPECT_EQ(window.Table().data(window.Table().index(0, 2)).toString(), "Sounds");
    EXPECT_EQ(window.Table().data(window.Table().index(0, 11)).toString(), "Best Yet");
    EXPECT_TRUE(window.Summary().startsWith("Sounds, Level Two")) << window.Summary().toStdString();
    EXPECT_TRUE(ProgressRecord::ToCsv(window.Table().Games()).contains(",Sounds,No,Two,Direct Match,Yes,8,20,41,150,Best Yet,\r\n"));
    ASSERT_TRUE(window.Show("Ana", "Sounds", true));
    EXPECT_EQ(window.Table().data(window.Table().index(0, 11)).toString(), "WOW!");
}

TEST_F(ProgressWindowTest, ForgetThisPlayerDeletesThePlayersGamesOnlyOnceConfirmed) {
    ProgressWindow window(*record);
    ASSERT_TRUE(window.Show("Ana", "alphabet", false));
    QStringList asked;
    bool answer = false;
    window.ConfirmForget = [&](const QString& player) {
        asked << player;
        return answer;
    };
    window.ForgetThisPlayer();
    EXPECT_EQ(record->Players(), (QStringList{"Ana", "Ben"})) << "declined: nothing is deleted";
    EXPECT_EQ(window.Table().rowCount(), 4);
    answer = true;
    window.ForgetThisPlayer();
    EXPECT_EQ(asked, (QStringList{"Ana", "Ana"}));
    EXPECT_EQ(record->Players(), QStringList{"Ben"});
    // The window goes on with the players that are left.
    auto* players = window.findChildren<QComboBox*>().at(0);
    EXPECT_EQ(players->count(), 1);
    EXPECT_EQ(players->currentText(), "Ben");
    EXPECT_EQ(window.Table().rowCount(), 1);
    EXPECT_FALSE(window.Show("Ana", "alphabet", false));
}

TEST_F(ProgressWindowTest, TheChoosersAndButtonsWorkByKeyboardAndAreNamed) {
    ProgressWindow window(*record);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The choosers are found by their order among the window's children; the accessible names
    // checked below confirm which is which.
    auto* players = window.findChildren<QComboBox*>().at(0);
    auto* sets = window.findChildren<QComboBox*>().at(1);
    EXPECT_EQ(players->accessibleName(), "Player");
    EXPECT_EQ(sets->accessibleName(), "Image set");
    // Alt+P reaches the player's chooser, and the arrow keys choose.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), players);
    QTest::keyClick(players, Qt::Key_Down);
    EXPECT_EQ(players->currentText(), "Ben");
    EXPECT_EQ(window.Table().rowCount(), 1);
    EXPECT_TRUE(window.Summary().startsWith("Math, Level Three: 1 game"));
}

// Each axis's labels are its ticks in the axis's own format: they must read as different numbers,
// over an empty record as over games of a few seconds.
TEST(ProgressWindowAxes, EveryAxisLabelIsADifferentNumber) {
    for (const int seconds : {-1, 1, 3, 7, 600}) {
        SCOPED_TRACE(seconds < 0 ? std::string("no games") : std::to_string(seconds) + " seconds a game");
        QTemporaryDir dir;
        ProgressRecord record(dir.filePath("progress.sqlite"));
        if (seconds >= 0) {
            record.Record(Game(0, "Ana", 1, 6, 14, seconds));
            record.Record(Game(1, "Ana", 1, 6, 12, seconds));
            ASSERT_TRUE(record.WaitForWrites(std::chrono::seconds(20)));
        }
        ProgressWindow window(record);
        window.Show("Ana", "alphabet", false);
        for (QChart* chart : {window.TurnsChart(), window.SecondsChart()})
            for (QAbstractAxis* axis : chart->axes()) {
                if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
                    QStringList labels;
                    const qint64 from = dates->min().toMSecsSinceEpoch(), to = dates->max().toMSecsSinceEpoch();
                    for (int i = 0; i < dates->tickCount(); ++i)
                        labels << QLocale().toString(QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / (dates->tickCount() - 1)),
                                                     dates->format());
                    labels.removeDuplicates();
                    EXPECT_EQ(labels.size(), dates->tickCount()) << labels.join(QStringLiteral(", ")).toStdString();
                    continue;
                }
                auto* values = qobject_cast<QValueAxis*>(axis);
                ASSERT_NE(values, nullptr);
                SCOPED_TRACE((chart->title() + QStringLiteral(", ") + values->titleText()).toStdString());
                QStringList labels;
                const double step = (values->max() - values->min()) / (values->tickCount() - 1);
                const QByteArray format = values->labelFormat().toLatin1();
                for (int i = 0; i < values->tickCount(); ++i) {
                    const double at = values->min() + i * step;
                    labels << (format.contains('d') ? QString::asprintf(format.constData(), int(std::lround(at)))
                                                    : QString::asprintf(format.constData(), at));
                }
                labels.removeDuplicates();
                EXPECT_EQ(labels.size(), values->tickCount()) << labels.join(QStringLiteral(", ")).toStdString();
            }
    }
}

TEST(ProgressWindowNotice, ARecordMovedAsideIsToldOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    ProgressRecord record(path);
    // The order matters: the first window built takes the notice, and the second must find none
    // although both share one record.
    ProgressWindow first(record);
    EXPECT_TRUE(first.Notice().contains("progress.sqlite.damaged-")) << first.Notice().toStdString();
    ProgressWindow second(record);
    EXPECT_EQ(second.Notice(), "");
    EXPECT_EQ(second.Summary(), "No games recorded yet.");
}

TEST(ProgressWindowNotice, ARecordThatIsALinkIsNamedAndGamesAreSaidNotToBeRecorded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    ASSERT_TRUE(QFile::link(dir.filePath("photos.db"), path));
    ProgressRecord record(path);
    ProgressWindow window(record);
    EXPECT_TRUE(window.Notice().contains(path)) << window.Notice().toStdString();
    EXPECT_TRUE(window.Notice().contains("link")) << window.Notice().toStdString();
    EXPECT_TRUE(window.Notice().contains("not recorded")) << window.Notice().toStdString();
}

// A record the player may only read: the window shows its games, and says that new games cannot
// be added. Run as a player without root's right to write anywhere.
TEST(ProgressWindowNotice, ARecordThatCanOnlyBeReadShowsItsGamesAndSaysNewOnesCannotBeAdded) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("twindle");
    const QString path = folder + "/progress.sqlite";
    {
        ProgressRecord record(path);
        for (int minute : {0, 1}) record.Record(Game(minute, "Ana", 1, 6, 14, 50));
        ASSERT_TRUE(record.WaitForWrites(std::chrono::seconds(20)));
    }
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            ProgressRecord record(path);
            ProgressWindow window(record);
            window.show();
            bool ok = true;
            if (window.Table().Games().size() != 2) {
                fprintf(stderr, "the window shows %zu games of the two recorded; it says: %s\n", window.Table().Games().size(),
                        qPrintable(window.Summary()));
                ok = false;
            }
            if (!window.Notice().contains("cannot be added")) {
                fprintf(stderr, "the window does not say new games cannot be added: \"%s\"\n", qPrintable(window.Notice()));
                ok = false;
            }
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    chmod(QFile::encodeName(folder).constData(), 0755);
}

// The longest time the window's thread went without running a 10 ms timer, measured on that
// thread from the meter's making: how long the window stood still for the player.
class StallMeter {
public:
    StallMeter() {
        ticks.setInterval(10);
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [this] { longest = std::max(longest, since.restart()); });
        since.start();
        ticks.start();
    }
    qint64 LongestMs() const { return std::max(longest, since.elapsed()); }

private:
    QTimer ticks;
    QElapsedTimer since;
    qint64 longest = 0;
};

constexpr qint64 LongestStallMs = 50;

// A record written and closed, that another copy of the game then holds locked for a while.
class HeldRecord {
public:
    explicit HeldRecord(const QString& path) : name(QStringLiteral("holder")) {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        holder.setDatabaseName(path);
        held = holder.open() && QSqlQuery(holder).exec(QStringLiteral("PRAGMA journal_mode=DELETE")) &&
               QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    void Release() {
        QSqlQuery(QSqlDatabase::database(name)).exec(QStringLiteral("ROLLBACK"));
        QSqlDatabase::database(name).close();
    }
    ~HeldRecord() {
        Release();
        QSqlDatabase::removeDatabase(name);
    }
    bool held = false;

private:
    QString name;
};

// Opened while the record is still opening (another copy holds the file), the window shows that
// it is loading and goes on answering; the player's rows show once the record has them.
TEST(ProgressWindowLoading, TheWindowOpenedWhileTheRecordOpensSaysLoadingAndShowsTheRowsOnceTheyCome) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        ProgressRecord written(path);
        written.Record(Game(0, "Ana", 1, 6, 19, 80));
        written.Record(Game(1, "Ana", 1, 6, 16, 61));
        ASSERT_TRUE(written.WaitForWrites(std::chrono::seconds(20)));
    }
    HeldRecord holder(path);
    ASSERT_TRUE(holder.held);

    StallMeter meter;
    ProgressRecord record(path, ProgressRecord::InBackground{});
    ProgressWindow window(std::make_unique<RecordSource>(record));
    window.show();
    window.Show("Ana", "alphabet", false);
    QTest::qWait(300);
    ASSERT_FALSE(record.HasOpened()) << "the record opened although another copy held it";
    EXPECT_TRUE(window.IsLoading());
    EXPECT_EQ(window.Summary(), QStringLiteral("Loading\u2026"));
    EXPECT_EQ(window.Table().rowCount(), 0);
    EXPECT_LT(meter.LongestMs(), LongestStallMs) << "the window stood still while the record opened";

    holder.Release();
    QTRY_COMPARE_WITH_TIMEOUT(window.Table().rowCount(), 2, 15000);
    EXPECT_FALSE(window.IsLoading());
    EXPECT_EQ(window.Summary(), "Alphabet, Level One: 2 games in all, about 2.9 tiles per pair");
    EXPECT_EQ(window.Notice(), "");
    EXPECT_LT(meter.LongestMs(), LongestStallMs) << "the window stood still while its rows came";
}

// Forgetting a player with a long record deletes every one of her games on the record's thread,
// also while another copy of the game holds the record for a moment: the window goes on answering
// meanwhile, and then shows the players that are left.
TEST(ProgressWindowLoading, ForgettingAPlayerOfTenThousandGamesNeverHoldsTheWindowUp) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "another copy holds the record for a moment" : "the record is free");
        QTemporaryDir dir;
        const QString path = dir.filePath("progress.sqlite");
        {
            ProgressRecord written(path);
            GameRecord math = Game(0, "Ben", 3, 10, 28, 99);
            math.imageSet = "math";
            written.Record(math);
            ASSERT_TRUE(written.WaitForWrites(std::chrono::seconds(20)));
        }
        const QString other = QStringLiteral("other copy");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        {
            ASSERT_TRUE(db.transaction());
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO games (ended_at, player, image_set, own_set, level, strategy, "
                                                 "scored, pairs, tiles_turned, seconds) VALUES (?, 'Ana', 'alphabet', 0, 1, 1, "
                                                 "0, 6, 14, 40)")));
            for (int i = 0; i < 10000; ++i) {
                q.addBindValue(Start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            ASSERT_TRUE(db.commit());
        }

        ProgressRecord record(path, ProgressRecord::InBackground{});
        ProgressWindow window(std::make_unique<RecordSource>(record));
        window.show();
        window.Show("Ana", "alphabet", false);
        QTRY_COMPARE_WITH_TIMEOUT(window.Table().rowCount(), 10000, 15000);
        window.ConfirmForget = [](const QString&) { return true; };
        auto* players = window.findChildren<QComboBox*>().at(0);
        ASSERT_EQ(players->currentText(), "Ana");
        if (held) {
            // The other copy lets go of the record a moment later, on the window's own thread.
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
            QTimer::singleShot(300, [&db] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); });
        }

        StallMeter meter;
        window.ForgetThisPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(players->count(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(window.Table().rowCount(), 1, 15000);
        EXPECT_LT(meter.LongestMs(), LongestStallMs) << "the window stood still while the games were deleted";
        EXPECT_EQ(players->currentText(), "Ben");
        EXPECT_EQ(record.Players(), QStringList{"Ben"});
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(other);
    }
}

} // namespace
