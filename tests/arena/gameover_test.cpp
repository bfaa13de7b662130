// Whole games played through the real tile controls to the game-over screen, and its animation.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"

#include <gtest/gtest.h>

namespace {

// Shown while a game runs and hidden at its end; GameOverControls go the other way round. The
// score labels have a list of their own because an unscored game ends without them.
const char* const InPlayControls[] = {"imgTile(0)", "imgTile(1)", "lblImage", "lblShowScore", "lblSound",
                                      "lblStrategy", "hsbSpeed",  "shpSpeed", "lblVeil"};
const char* const GameOverControls[] = {"picFunPears", "lblWinner", "shpWinner"};
const char* const ScoreLabels[] = {"lblScoreThis", "lblScoreHigh", "lblScoreLast"};

// A name that finds no widget ends this call through ASSERT_NE, but the calling test goes on with
// its next line.
void ExpectShown(ArenaHarness& h, const char* const* names, size_t count, bool shown, const char* screen) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string(screen) + ": " + names[i]);
        const QWidget* w = h.Find<QWidget>(QString::fromLatin1(names[i]));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isVisible(), shown);
    }
}

// One finished game: how it was played and what the game-over screen must show.
struct Finish {
    int16_t Level;
    bool Scored;
    int16_t Strategy;
    int Mismatches;   // wrong pairs turned up before the board is cleared
    int Seconds;      // from the first reveal to the end
    const char* Verdict;
    // Compared with FillColor, where red is the low byte: 0x0000FF is the red of the WOW! case and
    // not blue.
    uint32_t Fill;
    double FontSize;
    bool Animates;
    // Compared only when Scored is set, so the zeros of an unscored game are never looked at.
    int ThisScore, HighScore, LastScore;
};

// Games played one after the other in one window, so the scores of one game feed the high and last
// scores of the next. The order of Games is part of the case.
struct Series {
    const char* Case;
    std::vector<Finish> Games;
};
void PrintTo(const Series& s, std::ostream* os) { *os << s.Case; }

class WholeGame : public ::testing::TestWithParam<Series> {};

TEST_P(WholeGame, TheGameOverScreenShowsTheVerdictAndScores) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    for (size_t g = 0; g < GetParam().Games.size(); ++g) {
        const Finish& f = GetParam().Games[g];
        SCOPED_TRACE(QStringLiteral("game %1").arg(g + 1).toStdString());
        h.A().ThisGame.Level = f.Level;
        h.A().ThisGame.ShowScore = f.Scored;
        h.A().ThisGame.Strategy = f.Strategy;
        h.A().NewGame();
        ExpectShown(h, InPlayControls, std::size(InPlayControls), true, "in play");
        ExpectShown(h, GameOverControls, std::size(GameOverControls), false, "in play");
        ExpectShown(h, ScoreLabels, std::size(ScoreLabels), false, "in play");
        EXPECT_FALSE(h.Find<QWidget>(QStringLiteral("picFunPears"))->isEnabled());

        // Taken after the deal, since the tiles may lie elsewhere in each game. One mismatching
        // pair serves for the whole loop, because a wrong pair is turned face down again and can
        // be picked once more.
        const auto [x, y] = h.Mismatch();
        for (int m = 0; m < f.Mismatches; ++m) {
            h.ClickTile(x);
            // The time of a game counts from its first reveal, so the clock moves between the
            // first click and the second. Moved before the first click, the seconds would not
            // count.
            if (m == 0) h.Clock += f.Seconds;
            h.ClickTile(y);
        }
        // Without mismatches the first reveal happens inside PlayToTheEnd, which therefore gets
        // the seconds; otherwise the loop has spent them already. A game with 4 mismatches and 60
        // seconds passes 0 here.
        h.PlayToTheEnd(f.Mismatches == 0 ? f.Seconds : 0);

        EXPECT_EQ(h.A().ThisGame.Status, 0);
        ExpectShown(h, InPlayControls, std::size(InPlayControls), false, "game over");
        ExpectShown(h, GameOverControls, std::size(GameOverControls), true, "game over");
        ExpectShown(h, ScoreLabels, std::size(ScoreLabels), f.Scored, "game over");
        EXPECT_TRUE(h.Find<QWidget>(QStringLiteral("picFunPears"))->isEnabled());
        // Starts at 2 because tiles 0 and 1 are in InPlayControls and were checked above to be
        // hidden.
        for (int i = 2; i < h.TileCount(); ++i) EXPECT_TRUE(h.Tile(i)->Picture().isNull());

        const LabelControl* verdict = h.Label(QStringLiteral("lblWinner"));
        EXPECT_EQ(verdict->Caption(), QString::fromLatin1(f.Verdict));
        EXPECT_EQ(verdict->ForeColor(), 0x01FEFEu);
        EXPECT_EQ(verdict->FontSize(), f.FontSize);
        EXPECT_EQ(h.Find<ShapeControl>(QStringLiteral("shpWinner"))->FillColor(), f.Fill);
        EXPECT_EQ(h.Find<TimerControl>(QStringLiteral("tmrWinner"))->Enabled(), f.Animates);
        if (f.Scored) {
            EXPECT_EQ(h.Label(QStringLiteral("lblScoreThis"))->Caption(), QStringLiteral("This Score ...  %1").arg(f.ThisScore));
            EXPECT_EQ(h.Label(QStringLiteral("lblScoreHigh"))->Caption(), QStringLiteral("High Score ...  %1").arg(f.HighScore));
            EXPECT_EQ(h.Label(QStringLiteral("lblScoreLast"))->Caption(), QStringLiteral("Last Score ...  %1").arg(f.LastScore));
        }
    }
}

// The scores explain the verdicts. 157 points and a tenth more make 172.7, shown as 173. In the
// four-game series 94 after 157 is below the last score and gives Got 'Em!; a second 94 equals the
// last score and gives Good Play!; 157 again equals the high score and gives Best Yet. A first
// scored game is Best Yet even at -105. In the last series the 157 after the unscored game shows a
// last score of 0 and not -105.
INSTANTIATE_TEST_SUITE_P(
    Games, WholeGame,
    ::testing::Values(
        Series{"UnscoredGameIsWowOnRedAndDances", {{1, false, 1, 0, 20, "WOW!", 0x0000FF, 48, true, 0, 0, 0}}},
        Series{"FirstScoredGameIsBestYet", {{2, true, 1, 0, 30, "Best Yet", 0xD02F6B, 36, true, 157, 157, 0}}},
        Series{"TypeMatchScoresTenPercentMore", {{2, true, 2, 0, 30, "Best Yet", 0xD02F6B, 36, true, 173, 173, 0}}},
        Series{"AWorseGameIsGotEmAndAGoodOneWow",
               {{2, true, 1, 0, 30, "Best Yet", 0xD02F6B, 36, true, 157, 157, 0},
                {2, true, 1, 4, 60, "Got 'Em!", 0xD6D600, 38, false, 94, 157, 157},
                {2, true, 1, 4, 60, "Good Play!", 0x80FF00, 34, false, 94, 157, 94},
                {2, true, 1, 0, 30, "Best Yet", 0xD02F6B, 36, true, 157, 157, 94}}},
        Series{"AnUnscoredGameEndsTheSeries",
               {{3, true, 1, 0, 300, "Best Yet", 0xD02F6B, 36, true, -105, -105, 0},
                {3, false, 1, 0, 10, "WOW!", 0x0000FF, 48, true, 0, 0, 0},
                {2, true, 1, 0, 30, "Best Yet", 0xD02F6B, 36, true, 157, 157, 0}}}),
    [](const auto& info) { return std::string(info.param.Case); });

QImage Frame(int n) { return LoadAssetPicture(QStringLiteral("funpear%1").arg(n)); }

// The game-over picture is hidden at start and left out of the first frame; it is in place, on
// the animation's first frame, once the in-play screen has been drawn.
TEST(GameOverAnimation, ThePictureIsInPlaceOnceTheInPlayScreenIsUp) {
    ArenaHarness h;
    h.Open();
    const auto* pears = h.Find<PictureBox>(QStringLiteral("picFunPears"));
    EXPECT_TRUE(QTest::qWaitFor([pears] { return !pears->Picture().isNull(); }, 5000));
    EXPECT_EQ(pears->Picture(), Frame(1));
    EXPECT_FALSE(pears->isVisible());
}

TEST(GameOverAnimation, FramesFollowEachOtherAndTheCounterIsNeverReset) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    auto* timer = h.Find<TimerControl>(QStringLiteral("tmrWinner"));
    const auto* pears = h.Find<PictureBox>(QStringLiteral("picFunPears"));
    EXPECT_EQ(timer->Interval(), 500) << "the first dance does not wait 500 ms";
    h.PlayToTheEnd(); // unscored at level one: the pears dance
    ASSERT_TRUE(timer->Enabled());
    EXPECT_EQ(pears->Picture(), Frame(1));
    // The first tick shows frame 1 again, because the counter starts at 0 and is raised before the
    // frame is chosen: three ticks give 1, 2 and 3.
    for (const int expected : {1, 2, 3}) {
        h.A().tmrWinner_Timer();
        EXPECT_EQ(timer->Interval(), 250);
        EXPECT_EQ(pears->Picture(), Frame(expected));
    }
    EXPECT_EQ(h.A().ThisBoard().Play().intWinnerFrame, 3);
    // A click on the pears starts the next game, which stops the dance where it was.
    h.ClickControl(h.Find<QWidget>(QStringLiteral("picFunPears")));
    EXPECT_EQ(h.A().ThisGame.Status, 1);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(h.A().ThisBoard().Play().intWinnerFrame, 3);
    h.PlayToTheEnd();
    EXPECT_EQ(pears->Picture(), Frame(1)) << "the game-over screen does not open on the first frame";
    // The picture went back to frame 1 but the counter kept 3, so this tick shows frame 4 and the
    // next one wraps to frame 1.
    h.A().tmrWinner_Timer();
    EXPECT_EQ(pears->Picture(), Frame(4));
    h.A().tmrWinner_Timer();
    EXPECT_EQ(pears->Picture(), Frame(1));
    EXPECT_EQ(timer->Interval(), 250) << "later dances go at 250 ms from their first tick";
}

TEST(GameOverAnimation, ChoicesThatStartNoGameLeaveTheGameOverScreen) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.PlayToTheEnd();
    h.A().MenuItem(33)->trigger();   // sound off
    h.A().MenuItem(32)->trigger();   // refused at level one
    h.A().MenuItem(31)->trigger();   // preview
    // Called by hand, as a tick of a running preview would be; the game must stay over and the
    // timer off.
    h.A().tmrPreview_Timer();
    EXPECT_EQ(h.A().ThisGame.Status, 0);
    EXPECT_FALSE(h.Find<QWidget>(QStringLiteral("lblSound"))->isVisible());
    // The hidden label takes its new caption at once, ready for the next game that shows it.
    EXPECT_EQ(h.Label(QStringLiteral("lblSound"))->Caption(), QStringLiteral("Silent"));
    EXPECT_FALSE(h.Find<TimerControl>(QStringLiteral("tmrPreview"))->Enabled()) << "a preview ran on the game-over screen";
    h.A().MenuItem(1)->trigger();
    EXPECT_TRUE(h.Find<QWidget>(QStringLiteral("lblSound"))->isVisible());
}

} // namespace
