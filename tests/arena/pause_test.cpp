// The real pause before a pair is judged, as the desktop's seams make it: timer ticks wait for its
// end as they would behind a sleeping thread, and a request to end the program cuts it short.
#include "tests/common/arena_harness.h"

#include "app/desktopseams.h"
#include "app/endrequests.h"
#include "services/settings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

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

} // namespace
