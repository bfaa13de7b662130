// The Progress window as the program opens it: from its own module, loaded when Game > Progress...
// is first chosen, over the game just played. Nothing of the window is linked into this test.
#include "progress/progressroom.h"
#include "tests/common/arena_harness.h"

#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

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
        summarised |= label->text().startsWith(QStringLiteral("Pictures, Level One: 1 game, tiles turned per pair from 2.0 to 2.0"));
    EXPECT_TRUE(summarised) << "the summary of the game just played";
    // A game that ends while the window is open shows in it.
    h.A().NewGame();
    h.PlayToTheEnd(20);
    ASSERT_TRUE(room->WaitUntilOpen().WaitForWrites(10s));
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 2, 5000);
}

} // namespace
