// The Progress window as the program opens it: from its own module, loaded when Game > Progress...
// is first chosen, over the game just played. Nothing of the window is linked into this test.
#include "progress/progressroom.h"
#include "tests/common/arena_harness.h"

#include <QChartView>
#include <QElapsedTimer>
#include <QDialog>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

TEST(ProgressWindowModule, GameProgressOpensTheWindowFromItsModuleOverTheGameJustPlayed) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    auto* room = h.A().findChild<ProgressRoom*>();
    ASSERT_NE(room, nullptr);
    h.PlayToTheEnd(30);
    ASSERT_TRUE(room->WaitUntilOpen().WaitForWrites(10s));
    room->ProgressItem()->trigger();
    QDialog* window = room->Window();
    ASSERT_NE(window, nullptr) << "no window from the module; looked for "
                               << ProgressRoom::WindowModuleCandidates(QCoreApplication::applicationDirPath())
                                      .join(QStringLiteral(", "))
                                      .toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Progress");
    EXPECT_EQ(window->findChildren<QChartView*>().size(), 2);
    auto* table = window->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    // The rows come from the record's thread a moment after the window shows.
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 5000);
    bool summarised = false;
    for (auto* label : window->findChildren<QLabel*>())
        summarised |= label->text().startsWith(QStringLiteral("Pictures, Level One: 1 game in all, about "));
    EXPECT_TRUE(summarised) << "the summary of the game just played";
    // A game that ends while the window is open shows in it.
    h.A().NewGame();
    h.PlayToTheEnd(20);
    ASSERT_TRUE(room->WaitUntilOpen().WaitForWrites(10s));
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 2, 5000);
}

QString SummaryOf(QDialog* window) {
    for (auto* label : window->findChildren<QLabel*>())
        if (label->accessibleName() == QStringLiteral("Chart summary")) return label->text();
    return {};
}

// Game > Progress... chosen while another copy of the game holds the record, so that it is still
// opening: the window shows at once and says it is loading, the game's window goes on answering,
// and the rows show once the record has them.
TEST(ProgressWindowModule, OpenedWhileTheRecordIsStillOpeningItSaysLoadingThenShowsTheRows) {
    ArenaHarness h;
    QDir(h.Dir.path()).mkpath(QStringLiteral("twindle"));
    {
        ProgressRecord written(h.ProgressPath());
        GameRecord g;
        g.ended = QDateTime::currentDateTimeUtc();
        g.player = QStringLiteral("Player");
        g.imageSet = QStringLiteral("pictures");
        g.pairs = 6;
        g.tilesTurned = 12;
        g.seconds = 30;
        written.Record(g);
        ASSERT_TRUE(written.WaitForWrites(10s));
    }
    const QString holder = QStringLiteral("other copy");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(h.ProgressPath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    h.Open();
    auto* room = h.A().findChild<ProgressRoom*>();
    ASSERT_NE(room, nullptr);

    // The longest time the window's thread went without running a 10 ms timer.
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    since.start();
    ticks.start(10);
    room->ProgressItem()->trigger();
    QDialog* window = room->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTest::qWait(300);
    ASSERT_EQ(room->Record(), nullptr) << "the record opened although another copy held it";
    EXPECT_EQ(SummaryOf(window), QStringLiteral("Loading\u2026"));
    EXPECT_EQ(window->findChild<QTableView*>()->model()->rowCount(), 0);

    {
        QSqlDatabase db = QSqlDatabase::database(holder);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(holder);
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QTableView*>()->model()->rowCount(), 1, 15000);
    EXPECT_TRUE(SummaryOf(window).startsWith(QStringLiteral("Pictures, Level One: 1 game"))) << SummaryOf(window).toStdString();
    EXPECT_LT(std::max(longest, since.elapsed()), 50) << "the game's window stood still while the record opened";
}

} // namespace
