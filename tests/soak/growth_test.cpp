// Long play leaves nothing behind: after many games, and after a tour of the levels or image sets,
// the window holds as many widgets, objects and timers as it did before.
#include "tests/common/arena_harness.h"
#include "tests/soak/object_census.h"
#include "tests/common/testname.h"

#include "arena/controls/picturebox.h"
#include "arena/controls/timercontrol.h"
#include "progress/progressroom.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Counts {
    size_t Widgets, Objects, Timers;
};

struct Route {
    const char* Case;
    int16_t Image, Level, Strategy;
    int Rounds;
    // One round of play, the same each time.
    std::function<void(ArenaHarness&)> Round;
};
void PrintTo(const Route& r, std::ostream* os) { *os << r.Case; }

// The pop-up goes when the main window takes the focus back, and is destroyed soon after; the
// record of games, opened on a thread of its own, is open with every game written.
void Settle(ArenaHarness& h) {
    if (auto* room = h.A().findChild<ProgressRoom*>()) {
        ASSERT_TRUE(room->WaitUntilOpen().WaitForWrites(std::chrono::seconds(10)));
    }
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&h.A());
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

Counts Count(const ObjectCensus& census) {
    return {size_t(QApplication::allWidgets().size()), census.Objects(), census.Timers()};
}

// A whole game: a peek, a wrong pair, a type asked for and a help topic read, then every pair
// cleared; the pears dance a little and a click on them starts the next game.
void PlayOneGame(ArenaHarness& h) {
    h.A().MenuItem(31)->trigger();
    for (int t = 0; t < 5; ++t) h.A().tmrPreview_Timer();
    const auto [a, b] = h.Mismatch();
    h.ClickTile(a);
    h.ClickTile(b);
    h.Press(a, Qt::LeftButton, Qt::ShiftModifier);
    h.Release(a, Qt::LeftButton, Qt::ShiftModifier);
    h.A().MenuItem(51)->trigger();
    Settle(h);
    h.PlayToTheEnd(30);
    for (int t = 0; t < 6; ++t) h.A().tmrWinner_Timer();
    h.ClickControl(h.Find<PictureBox>(QStringLiteral("picFunPears")));
}

void Choose(ArenaHarness& h, int16_t number) { h.A().MenuItem(number)->trigger(); }

class LongPlay : public ::testing::TestWithParam<Route> {};

TEST_P(LongPlay, LeavesNoWidgetObjectOrTimerBehind) {
    const Route& r = GetParam();
    ObjectCensus census;
    ASSERT_TRUE(census.Valid()) << "this Qt's object hooks are not the ones the census knows";
    ArenaHarness h;
    h.WriteSettings(QStringLiteral("[Game Settings]\nImage=%1\nLevel=%2\nStrategy=%3\nScoring=True\nSound=True\n")
                        .arg(r.Image)
                        .arg(r.Level)
                        .arg(r.Strategy)
                        .toLatin1());
    h.Open();
    h.A().ThisGame.Speed = 100;
    // A first round lets Qt make what it makes once, on first use.
    r.Round(h);
    Settle(h);
    const Counts before = Count(census);
    for (int round = 1; round <= r.Rounds; ++round) {
        r.Round(h);
        Settle(h);
        const Counts now = Count(census);
        ASSERT_EQ(now.Widgets, before.Widgets) << r.Case << ": live widgets after round " << round;
        ASSERT_EQ(now.Objects, before.Objects) << r.Case << ": live objects after round " << round;
        ASSERT_EQ(now.Timers, before.Timers) << r.Case << ": live timers after round " << round;
    }
    EXPECT_TRUE(h.A().ThisGame.Status == 1) << "the route did not end in a game in play";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, LongPlay,
    ::testing::Values(
        Route{"twenty games of Pictures at level One", 4, 1, 1, 20, PlayOneGame},
        Route{"twenty games of Alphabet at level Three in Type Match", 1, 3, 2, 20, PlayOneGame},
        Route{"levels Three, Two and back to One, a game at each", 2, 1, 2, 6,
              [](ArenaHarness& h) {
                  for (const int16_t level : {23, 22, 21}) {
                      Choose(h, level);
                      PlayOneGame(h);
                  }
              }},
        Route{"every image set in turn at level Two", 3, 2, 2, 4,
              [](ArenaHarness& h) {
                  for (const int16_t image : {11, 12, 13, 14, 15}) {
                      Choose(h, image);
                      PlayOneGame(h);
                  }
              }},
        Route{"the help pop-up opened and closed again and again", 4, 2, 2, 20,
              [](ArenaHarness& h) {
                  for (const int16_t topic : {51, 52, 53, 54, 55, 56, 57, 58, 60}) {
                      Choose(h, topic);
                      h.Press(0, Qt::LeftButton, Qt::AltModifier);
                      Settle(h);
                  }
              }}),
    [](const ::testing::TestParamInfo<Route>& info) { return TestName(info.param.Case); });

} // namespace
