// Switch scanning: the ring steps by itself over the face-down tiles, and one switch turns the tile.
#include "tests/common/arena_harness.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class SwitchScanning : public ::testing::Test {
protected:
    void SetUp() override { h.Open(); }
    QAction* Item() const { return h.A().MenuItem(34); }
    int Focused() const {
        for (int i = 0; i < h.TileCount(); ++i)
            if (h.A().focusWidget() == h.Tile(i)) return i;
        return -1;
    }
    // Lets the scan step until it stands on that tile; false when it never gets there.
    bool ScanTo(int tile) {
        for (int step = 0; step <= h.TileCount(); ++step) {
            if (Focused() == tile) return true;
            h.Scan().ScanStep();
        }
        return false;
    }
    void Switch() { QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space); }
    ArenaHarness h;
};

TEST_F(SwitchScanning, IsACheckItemAtTheEndOfTheOptionsMenuAndOffAtFirst) {
    const QMenu* options = h.A().menuBar()->findChild<QMenu*>(QStringLiteral("mnuOpt"));
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->actions().last(), Item());
    EXPECT_EQ(Item()->text(), QStringLiteral("Switch Scanning"));
    EXPECT_TRUE(Item()->isCheckable());
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_FALSE(h.Scan().Scanning());
    Item()->trigger();
    EXPECT_TRUE(h.Scan().Scanning());
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_TRUE(h.Keys().Ring()->isVisible()) << "the ring is hidden while scanning, before any key";
    Item()->trigger();
    EXPECT_FALSE(h.Scan().Scanning());
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_FALSE(h.Scan().ScanTimer()->Enabled());
    EXPECT_FALSE(h.Keys().Ring()->isVisible());
}

TEST_F(SwitchScanning, EachStepLastsThePauseButNeverLessThanASecond) {
    Item()->trigger();
    struct Pace {
        int16_t Speed;
        int Step;
    };
    for (const Pace p : {Pace{100, 1000}, Pace{500, 1000}, Pace{1000, 1000}, Pace{1500, 1500}, Pace{1900, 1900}}) {
        SCOPED_TRACE(p.Speed);
        h.A().SpeedControl()->SetValue(p.Speed);
        ASSERT_EQ(h.A().ThisGame.Speed, p.Speed);
        h.Scan().ScanStep();
        EXPECT_EQ(h.Scan().ScanTimer()->Interval(), p.Step);
        EXPECT_TRUE(h.Scan().ScanTimer()->Enabled());
    }
}

TEST_F(SwitchScanning, TheScanStepsOverFaceDownTilesOnlyAndRestartsAfterAJudgement) {
    h.A().ThisGame.Speed = 7;
    const auto [x, y] = h.Mismatch();
    const auto [a, b] = h.Pairs()[2];
    h.ClickTile(a);
    h.ClickTile(b); // cleared
    Item()->trigger();
    for (int step = 0; step < 30; ++step) {
        h.Scan().ScanStep();
        ASSERT_EQ(h.Tag(Focused()), QStringLiteral("1")) << "the scan stopped on a tile that is not face down";
    }
    ASSERT_TRUE(ScanTo(x));
    Switch();
    EXPECT_EQ(h.Tag(x), QStringLiteral("2"));
    h.Scan().ScanStep();
    EXPECT_NE(Focused(), x) << "the scan stayed on the first pick";
    ASSERT_TRUE(ScanTo(y));
    Switch();
    EXPECT_EQ(h.Tag(y), QStringLiteral("1")) << "the pair was not judged";
    int next = y + 1;
    while (h.Tag(next % h.TileCount()) != QStringLiteral("1")) ++next;
    EXPECT_EQ(Focused(), next % h.TileCount()) << "the scan did not restart from the next face-down tile";
    EXPECT_TRUE(h.Scan().ScanTimer()->Enabled());
}

// The whole game at the fastest speed with one key: the player waits for the ring and presses.
TEST_F(SwitchScanning, AWholeGameIsFinishedWithOneKeyAtTheFastestSpeed) {
    h.A().SpeedControl()->SetValue(100);
    ASSERT_EQ(h.A().ThisGame.Speed, 100);
    Item()->trigger();
    for (const auto& [a, b] : h.Pairs()) {
        ASSERT_TRUE(ScanTo(a));
        Switch();
        ASSERT_TRUE(ScanTo(b));
        Switch();
    }
    EXPECT_EQ(h.A().ThisGame.Status, 0);
    // Six pairs at two presses each make 12 clicks, so no press was lost or counted twice.
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 12);
    // One pause of 100 for each pair: the one-second floor applies to the scan's steps, not to the
    // judging pause.
    EXPECT_EQ(h.Pauses, std::vector<int>(6, 100));
}

TEST_F(SwitchScanning, AClickAnywhereOnTheBoardTurnsTheScannedTile) {
    h.A().ThisGame.Speed = 7;
    Item()->trigger();
    ASSERT_TRUE(ScanTo(4));
    // The click lands on tile 9 while the scan stands on tile 4; only the scanned tile may turn.
    h.ClickTile(9);
    EXPECT_EQ(h.Tag(4), QStringLiteral("2"));
    EXPECT_EQ(h.Tag(9), QStringLiteral("1"));
    // The first pick is stored counting from 1, so tile index 4 is kept as 5.
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, 5);
}

TEST_F(SwitchScanning, TheScanWaitsWhileThePopUpOrAMenuIsOpen) {
    Item()->trigger();
    h.Scan().ScanStep();
    const int before = Focused();
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(h.A().HelpWindow() && h.A().HelpWindow()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.A().HelpWindow(); }, 2000));
    for (int step = 0; step < 3; ++step) h.Scan().ScanStep();
    EXPECT_EQ(Focused(), before) << "the scan went on under the pop-up";
    QApplication::setActiveWindow(&h.A());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(h.A().HelpWindow() && h.A().HelpWindow()->isVisible());
    h.Scan().ScanStep();
    EXPECT_NE(Focused(), before) << "the scan did not go on once the pop-up had gone";

    // And while a menu is open.
    const int atMenu = Focused();
    QMenu* options = h.A().menuBar()->findChild<QMenu*>(QStringLiteral("mnuOpt"));
    options->popup(h.A().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    for (int step = 0; step < 3; ++step) h.Scan().ScanStep();
    EXPECT_EQ(Focused(), atMenu) << "the scan went on under an open menu";
    options->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    h.Scan().ScanStep();
    EXPECT_NE(Focused(), atMenu) << "the scan did not go on once the menu had closed";
}

// The choice panel stays in reach: the scan waits while the player is on an icon.
TEST_F(SwitchScanning, TheChoicePanelStaysReachableByTabWhileScanning) {
    Item()->trigger();
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    QWidget* icon = h.Find<QWidget>(QStringLiteral("imgImage(0)"));
    ASSERT_EQ(QApplication::focusWidget(), icon);
    for (int step = 0; step < 3; ++step) h.Scan().ScanStep();
    EXPECT_EQ(QApplication::focusWidget(), icon) << "the scan took the focus back from the choice panel";
    EXPECT_EQ(h.Keys().Ring()->Target(), icon);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);
    EXPECT_EQ(h.A().ThisGame.Image, 1);
    EXPECT_TRUE(h.Scan().ScanTimer()->Enabled()) << "a new game stopped the scan";
    EXPECT_EQ(Focused(), 0);
    h.Scan().ScanStep();
    EXPECT_EQ(Focused(), 1);
}

struct StoredCase {
    const char* What;
    // Empty means that no settings file is written at all.
    QByteArray File;
    bool Scanning;
};

TEST(SwitchScanningSetting, IsSavedAfterTheFiveKeysAndRestoredAndAFileWithoutItMeansOff) {
    const StoredCase cases[] = {
        {"no file", {}, false},
        {"an older file without the key", "[Game Settings]\nImage=2\nLevel=1\nStrategy=1\nScoring=True\nSound=True\n", false},
        {"stored on", "[Game Settings]\nImage=2\nScanning=True\n", true},
        {"stored off", "[Game Settings]\nScanning=False\n", false},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.What);
        ArenaHarness h;
        // The file has to be in place before Open(), after which the restored state is checked.
        if (!c.File.isEmpty()) h.WriteSettings(c.File);
        h.Open();
        EXPECT_EQ(h.Scan().Scanning(), c.Scanning);
        EXPECT_EQ(h.A().MenuItem(34)->isChecked(), c.Scanning);
        EXPECT_EQ(h.Scan().ScanTimer()->Enabled(), c.Scanning);
    }
    ArenaHarness h;
    // The comment line and the foreign section are there to show that saving keeps what it does
    // not own.
    h.WriteSettings("; kept\n[Other]\nA=1\n[Game Settings]\nImage=2\nLevel=1\nStrategy=1\nScoring=True\nSound=True\n");
    h.Open();
    h.A().MenuItem(34)->trigger();
    // Closing the window writes the settings, so the file is read only after it.
    h.A().close();
    const QByteArray saved = h.ReadSettingsFile();
    EXPECT_TRUE(saved.startsWith("; kept\n[Other]\nA=1\n[Game Settings]\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Sound=True\nScanning=True")) << saved.toStdString();
    ArenaHarness again;
    // The second window starts from the exact bytes the first one saved, so writing and reading
    // are checked against each other.
    again.WriteSettings(saved);
    again.Open();
    EXPECT_TRUE(again.Scan().Scanning());
    again.A().MenuItem(34)->trigger();
    again.A().close();
    // Switching off is stored as an explicit False; the key is not dropped.
    EXPECT_TRUE(again.ReadSettingsFile().contains("Scanning=False"));
}

} // namespace
