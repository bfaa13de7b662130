// The real pause before a pair is judged, as the desktop's seams make it: timer ticks and the
// player's input wait for its end as they would behind a sleeping thread, and a request to end the
// program cuts it short.
#include "tests/common/arena_harness.h"

#include "app/desktopseams.h"
#include "app/endrequests.h"
#include "services/settings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

TEST(DesktopPause, TimerTicksWaitForTheEndOfThePause) {
    RecordingSound sound;
    const ArenaSeams seams = DesktopSeams(sound, QString());
    int ticks = 0;
    QTimer preview;
    QObject::connect(&preview, &QTimer::timeout, [&ticks] { ++ticks; });
    preview.start(10);
    QElapsedTimer timer;
    timer.start();
    seams.Pause(300);
    const qint64 paused = timer.elapsed();
    EXPECT_EQ(ticks, 0) << "a timer ticked during the pause";
    EXPECT_GE(paused, 290) << "the pause ended early";
    QTest::qWait(60);
    EXPECT_GE(ticks, 1) << "the timer did not tick after the pause";
}

TEST(DesktopPause, APauseOfNothingReturnsAtOnce) {
    RecordingSound sound;
    const ArenaSeams seams = DesktopSeams(sound, QString());
    QElapsedTimer timer;
    timer.start();
    seams.Pause(0);
    seams.Pause(-5);
    EXPECT_LT(timer.elapsed(), 100);
}

// The desktop asks the game to end (a logout's SIGTERM) while the slowest pause is under way:
// the window closes at once, the choices are saved, and the pair is not judged any more.
TEST(DesktopPause, ALogoutDuringThePauseClosesTheGameAtOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Twindle.ini"));
    RecordingSound sound;
    ArenaSeams seams = DesktopSeams(sound, path);
    seams.ScreenSize = [] { return QSize(1280, 1024); };
    frmArena arena(std::move(seams));
    arena.show();
    arena.ThisGame.Speed = 1900;
    arena.MenuItem(22)->trigger(); // Two, so that the file has something to show
    EndRequests requests;
    QObject::connect(&requests, &EndRequests::Requested, &arena, [&arena] { arena.close(); });

    ImageControl* first = arena.TileImage(0);
    ImageControl* second = arena.TileImage(1);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    std::thread desktop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::kill(::getpid(), SIGTERM);
    });
    QElapsedTimer timer;
    timer.start();
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); // the pause
    const qint64 took = timer.elapsed();
    desktop.join();
    EXPECT_LT(took, 1500) << "the pause went on after the request to end";
    EXPECT_FALSE(arena.isVisible()) << "the window did not close";
    EXPECT_EQ(Settings(path).ReadSetting(QStringLiteral("Level")), QStringLiteral("2")) << "the choices were not saved";
    EXPECT_EQ(first->Tag(), FaceUpTag) << "the pair was judged after the window closed";
}

// The real window with the real pause, whose next run can be given input to deliver while it
// is under way: input that goes through the window as the window system delivers it.
class RealPause : public ::testing::Test {
protected:
    void SetUp() override {
        ArenaSeams seams = DesktopSeams(h.Sound, h.SettingsPath());
        seams.ScreenSize = [] { return QSize(1280, 1024); };
        seams.Pause = [this, real = seams.Pause](int ms) {
            h.Pauses.push_back(ms);
            // Posted now, so that the pause's own event loop delivers it.
            if (auto input = std::exchange(DuringNextPause, nullptr))
                QMetaObject::invokeMethod(qApp, std::move(input), Qt::QueuedConnection);
            real(ms);
        };
        h.Arena = std::make_unique<frmArena>(std::move(seams));
        h.Arena->show();
        h.Arena->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(h.Arena.get()));
    }

    QWindow* Window() const { return h.A().windowHandle(); }
    void ClickThroughTheWindow(int tile) const {
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(tile)->mapTo(&h.A(), QPoint(10, 10)));
    }

    ArenaHarness h;
    std::function<void()> DuringNextPause;
};

// Three clicks come during the pause of a pair that does not match: a pair, then another tile.
// Handled after the pause in their order, the pair is cleared and the last tile is the next first
// pick; handled during it, or out of order, the board would show something else.
TEST_F(RealPause, ClicksDuringThePauseAreHandledAfterItInTheOrderTheyCame) {
    const auto pairs = h.Pairs();
    ASSERT_GE(pairs.size(), 4u);
    const int a = pairs[0].first, b = pairs[1].first;
    const auto [c, d] = pairs[2];
    const int e = pairs[3].first;
    h.A().ThisGame.Speed = 300;
    ClickThroughTheWindow(a);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    bool facesUp = false, heldBack = false;
    DuringNextPause = [&] {
        facesUp = h.Tag(a) == FaceUpTag && h.Tag(b) == FaceUpTag;
        for (const int tile : {c, d, e}) ClickThroughTheWindow(tile);
        heldBack = h.Tag(c) == FaceDownTag && h.Tag(d) == FaceDownTag && h.Tag(e) == FaceDownTag;
    };
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    ASSERT_EQ(h.Pauses.size(), 1u) << "the pair was not judged";
    EXPECT_TRUE(facesUp) << "the two faces were not up during the pause";
    EXPECT_TRUE(heldBack) << "a click was handled during the pause";
    EXPECT_EQ(h.Tag(a), FaceDownTag);
    EXPECT_EQ(h.Tag(b), FaceDownTag);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == e + 1; }, 10000))
        << "the last tile clicked did not become the next first pick";
    EXPECT_EQ(h.Tag(c), ClearedTag) << "the pair clicked during the pause was not cleared";
    EXPECT_EQ(h.Tag(d), ClearedTag) << "the pair clicked during the pause was not cleared";
    EXPECT_EQ(h.Tag(e), FaceUpTag);
    EXPECT_EQ(h.Pauses.size(), 2u);
}

// A menu command by its shortcut (New Game, Ctrl+N) during the pause keeps its place among the
// clicks: the click before it is played on the old board, the one after it on the new board, where
// it is the only tile face up.
TEST_F(RealPause, AShortcutDuringThePauseKeepsItsPlaceAmongTheClicks) {
    const auto [a, b] = h.Mismatch();
    std::vector<int> others;
    for (int i = 0; i < h.TileCount() && others.size() < 2; ++i)
        if (i != a && i != b) others.push_back(i);
    const int before = others[0], after = others[1];
    h.A().ThisGame.Speed = 300;
    ClickThroughTheWindow(a);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    DuringNextPause = [&] {
        ClickThroughTheWindow(before);
        QTest::keyClick(Window(), Qt::Key_N, Qt::ControlModifier);
        ClickThroughTheWindow(after);
    };
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == after + 1; }, 10000))
        << "the click after New Game did not become the first pick";
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 1) << "New Game did not come between the two clicks";
    for (int i = 0; i < h.TileCount(); ++i)
        EXPECT_EQ(h.Tag(i), i == after ? FaceUpTag : FaceDownTag) << "tile " << i + 1;
    EXPECT_EQ(h.Pauses.size(), 1u);
}

// Quit Playing by its shortcut during the slowest pause, behind a click that waits: the window
// closes at once with the choices saved, and the waiting click is never played.
TEST_F(RealPause, QuitPlayingDuringThePauseIsHonouredAheadOfTheWaitingClicks) {
    const auto [a, b] = h.Mismatch();
    int other = 0;
    while (other == a || other == b) ++other;
    h.A().ThisGame.Speed = 1900;
    h.A().MenuItem(22)->trigger(); // Two, so that the file has something to show
    ClickThroughTheWindow(a);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    DuringNextPause = [&] {
        ClickThroughTheWindow(other);
        QTest::keyClick(Window(), Qt::Key_Q, Qt::ControlModifier);
    };
    QElapsedTimer timer;
    timer.start();
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, h.Tile(b)->mapTo(&h.A(), QPoint(10, 10)));
    const qint64 took = timer.elapsed();
    ASSERT_EQ(h.Pauses.size(), 1u) << "the pair was not judged";
    EXPECT_LT(took, 1500) << "the pause went on after Quit Playing";
    EXPECT_FALSE(h.A().isVisible()) << "the window did not close";
    EXPECT_EQ(Settings(h.SettingsPath()).ReadSetting(QStringLiteral("Level")), QStringLiteral("2"))
        << "the choices were not saved";
    QTest::qWait(100);
    EXPECT_EQ(h.Tag(other), FaceDownTag) << "a click that waited behind Quit Playing was played";
    EXPECT_EQ(h.Tag(a), FaceUpTag) << "the pair was judged after the window closed";
}

} // namespace
