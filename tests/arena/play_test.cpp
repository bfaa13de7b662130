// Tile play through the real tile controls: reveals, judging, the pause and its waiting input.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Plays tiles through the real controls and follows the result in their tags and in the counters
// of Play(). A press turns a tile up and counts a click; its release makes the tile the first pick
// or, for a second tile, runs the pause and then judges the pair. The harness records pauses and
// sounds in Pauses and Sound, which tests clear when they need to count afresh. Tile controls
// count from 0 while picks and dealt tiles count from 1, so control 5 is pick 6, and -1 means no
// pick.
class TilePlay : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        // Judging hands this value to the pause, so a judged pair shows up as a 7 in h.Pauses.
        h.A().ThisGame.Speed = 7;
    }
    ArenaHarness h;
};

TEST_F(TilePlay, APressTurnsATileUpAndItsReleaseMakesItTheFirstPick) {
    // Set before the first press, because that press stamps the start of the game with the clock.
    h.Clock = 4242;
    h.Press(5);
    const Tile* dealt = h.A().ThisGame.Tiles.Item(6);
    EXPECT_EQ(h.Tag(5), FaceUpTag);
    EXPECT_EQ(h.Tile(5)->Picture(), LoadAssetPicture(dealt->PictureName));
    EXPECT_EQ(h.A().ThisBoard().Play().lngLastPick, 6);
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 1);
    EXPECT_EQ(h.A().ThisBoard().Play().dteStarted, 4242);
    // The press alone records only the last pick; the tile becomes the first pick when the button
    // is released.
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1);
    h.Release(5);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, 6);
    EXPECT_TRUE(h.Pauses.empty()) << "a single tile was judged";
}

TEST_F(TilePlay, EveryMouseButtonRevealsLikeTheLeftOne) {
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        // A new deal turns tile 2 face down again, so each button has something to reveal.
        h.A().NewGame();
        h.Press(2, b);
        h.Release(2, b);
        EXPECT_EQ(h.Tag(2), FaceUpTag);
        EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, 3);
    }
}

TEST_F(TilePlay, PressesThatRevealNothingChangeNothing) {
    const auto [a, b] = h.Pairs()[0];
    const auto [c, d] = h.Pairs()[1];
    h.ClickTile(a);
    h.ClickTile(b); // cleared
    h.ClickTile(c); // waiting as the first pick
    // Drops the sounds of the three setup clicks. Those clicks also explain the counts below:
    // three reveals and one judged pair.
    h.Sound.Calls.clear();
    struct Case {
        const char* What;
        int Tile;
    };
    for (const Case& k : {Case{"the waiting first pick", c}, Case{"a cleared tile", a}, Case{"the other cleared tile", b}}) {
        SCOPED_TRACE(k.What);
        const QImage before = h.Tile(k.Tile)->Picture();
        h.ClickTile(k.Tile);
        EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 3);
        EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, c + 1);
        // The picture is compared as well as the counters, so a press that only redrew the tile
        // would be noticed.
        EXPECT_EQ(h.Tile(k.Tile)->Picture(), before);
        EXPECT_TRUE(h.Sound.Calls.empty());
        EXPECT_EQ(h.Pauses.size(), 1u) << "a pair was judged again";
    }
    EXPECT_TRUE(h.Tile(a)->isVisible() && h.Tile(a)->isEnabled()) << "a cleared tile stays shown and enabled";
    (void)d;
}

TEST_F(TilePlay, AMatchingPairIsClearedAfterThePauseAndAnOtherPairTurnsBack) {
    const auto [x, y] = h.Mismatch();
    h.ClickTile(x);
    h.ClickTile(y);
    // One judgement makes exactly one pause. Both tiles then return to the state of a fresh deal,
    // picture and border included.
    EXPECT_EQ(h.Pauses, std::vector<int>{7});
    for (const int i : {x, y}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.Tag(i), FaceDownTag);
        EXPECT_EQ(h.Tile(i)->BorderStyle(), 1);
        EXPECT_EQ(h.Tile(i)->Picture(), h.A().ThisGame.PictureInPlay());
    }
    // The failed pair has left no first pick behind, so these two clicks form a pair of their own.
    const auto [a, b] = h.Pairs()[2];
    h.ClickTile(a);
    h.ClickTile(b);
    for (const int i : {a, b}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.Tag(i), ClearedTag);
        EXPECT_EQ(h.Tile(i)->BorderStyle(), 0);
        EXPECT_TRUE(h.Tile(i)->Picture().isNull());
    }
    // intMatched counts tiles, not pairs, so one match makes 2. intClicks counts all four reveals,
    // the failed pair included.
    EXPECT_EQ(h.A().ThisBoard().Play().intMatched, 2);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1);
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 4);
}

TEST_F(TilePlay, APressWithAModifierRevealsNothingAndAReleaseWithOneJudgesNothing) {
    const auto [x, y] = h.Mismatch();
    struct Held {
        const char* Key;
        Qt::KeyboardModifier Modifier;
    };
    for (const Held k : {Held{"Shift", Qt::ShiftModifier}, Held{"Ctrl", Qt::ControlModifier}, Held{"Alt", Qt::AltModifier}}) {
        SCOPED_TRACE(k.Key);
        h.ClickTile(x);
        h.Press(y, Qt::LeftButton, k.Modifier);
        EXPECT_EQ(h.Tag(y), FaceDownTag) << "a press with the key held revealed the tile";
        // A plain press now turns the tile up, so that the release with the key held is tested by
        // itself.
        h.Press(y);
        h.Release(y, Qt::LeftButton, k.Modifier);
        EXPECT_EQ(h.Tag(y), FaceUpTag) << "the pair was judged on a release with the key held";
        EXPECT_TRUE(h.Pauses.empty());
        // The plain release judges the pair at last. As it does not match, both tiles turn back
        // and the next key starts from the same board.
        h.Release(y);
        EXPECT_EQ(h.Tag(y), FaceDownTag);
        EXPECT_EQ(h.Tag(x), FaceDownTag);
        // The judgement has just added a pause, and the next round expects none before its own
        // plain release.
        h.Pauses.clear();
    }
}

// A tile whose release came with a modifier held is judged before the next tile turns up,
// so that it cannot stay face up out of play for the rest of the game.
TEST_F(TilePlay, ATileReleasedWithAModifierIsJudgedBeforeTheNextReveal) {
    const auto pairs = h.Pairs();
    // One tile from each of three pairs, so no two of them match.
    const int a = pairs[0].first, b = pairs[1].first, c = pairs[2].first;
    h.ClickTile(a);
    h.Press(b);
    h.Release(b, Qt::LeftButton, Qt::ShiftModifier);
    // This single press does two things in order: it settles a and b, then reveals c. In the other
    // order three tiles would be face up at once.
    h.Press(c);
    EXPECT_EQ(h.Tag(a), FaceDownTag);
    EXPECT_EQ(h.Tag(b), FaceDownTag) << "the second tile stayed face up";
    EXPECT_EQ(h.Tag(c), FaceUpTag);
    h.Release(c);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, c + 1);
    h.A().NewGame();
    h.PlayToTheEnd();
    // Status is 0 when a game is over and 1 while it is being played.
    EXPECT_EQ(h.A().ThisGame.Status, 0) << "the game could not be finished";
}

TEST_F(TilePlay, AReleaseAfterANewGameBeforeAnyRevealDoesNothing) {
    h.ClickTile(4);
    h.A().NewGame();
    // A release without a press in the new game: tile 4 is face down again and must not be taken
    // as a pick.
    h.Release(4);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1);
    EXPECT_TRUE(h.Pauses.empty());
}

struct SoundCase {
    const char* Case;
    int16_t Image;
    bool SoundOn;
    // The number of play calls that one reveal makes, not a yes or no: it is 2 for image set 5
    // with the sound option on.
    int PlaysPerReveal;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.Case; }

class RevealSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(RevealSound, ARevealSoundsByItsImageSetAndTheSoundOption) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Image = GetParam().Image;
    h.A().ThisGame.Sound = GetParam().SoundOn;
    h.A().NewGame();
    // Only sounds made by the press are to be counted, not those from opening the window or
    // dealing.
    h.Sound.Calls.clear();
    h.Press(0);
    // The parentheses choose the constructor that repeats a value: a count of 2 gives the first
    // tile's sound twice, and 0 gives an empty list.
    const std::vector<QString> expected(size_t(GetParam().PlaysPerReveal), h.A().ThisGame.Tiles.Item(1)->SoundName);
    EXPECT_EQ(h.Sound.Plays(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RevealSound,
    ::testing::Values(SoundCase{"SoundsWithSoundOffStillSound", 5, false, 1},
                      SoundCase{"SoundsWithSoundOnStartTwiceAndAreHeardOnce", 5, true, 2},
                      SoundCase{"PicturesHaveNoSound", 4, true, 0}, SoundCase{"AlphabetWithSoundOn", 1, true, 1},
                      SoundCase{"AlphabetSilent", 1, false, 0}, SoundCase{"MathWithSoundOn", 2, true, 1}),
    [](const auto& info) { return std::string(info.param.Case); });

// Counts the paints of one control, to see that a face reached the screen before the pause.
struct PaintCounter : QObject {
    int Paints = 0;
    // Returning false passes every event on, so the watched control still paints and behaves as
    // usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

TEST_F(TilePlay, APressDuringThePauseIsHandledAfterItAndStartsTheNextPair) {
    const auto [x, y] = h.Mismatch();
    int third = 0;
    while (third == x || third == y) ++third;
    PaintCounter painted;
    h.ClickTile(x);
    h.Press(y);
    // Installed after the press, so only paints that follow the reveal are counted.
    h.Tile(y)->installEventFilter(&painted);
    bool facesShown = false;
    // Runs inside the pause, which is the only moment when both faces are up and the pair is not
    // yet judged.
    h.OnPause = [&](int) {
        facesShown = painted.Paints > 0 && h.Tag(x) == FaceUpTag && h.Tag(y) == FaceUpTag;
        const QPointF at(10, 10);
        // Posted and not sent: the events stay in the queue, which owns them, until an event loop
        // runs. This is how input arriving during the pause would wait.
        QCoreApplication::postEvent(h.Tile(third), new QMouseEvent(QEvent::MouseButtonPress, at, h.Tile(third)->mapToGlobal(at),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(h.Tile(third), new QMouseEvent(QEvent::MouseButtonRelease, at, h.Tile(third)->mapToGlobal(at),
                                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    h.Release(y);
    EXPECT_TRUE(facesShown) << "the second face was not on screen during the pause";
    // Release has returned but no events have been processed yet, so the third tile must still be
    // face down.
    EXPECT_EQ(h.Tag(third), FaceDownTag) << "the press was handled during the pause";
    // The hook refers to local variables of this test, while the harness belongs to the fixture
    // and outlives them.
    h.OnPause = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(h.Tag(x), FaceDownTag);
    EXPECT_EQ(h.Tag(y), FaceDownTag);
    EXPECT_EQ(h.Tag(third), FaceUpTag);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, third + 1) << "the third tile is not the first pick of the next pair";
    EXPECT_EQ(h.Pauses.size(), 1u);
}

TEST_F(TilePlay, AGameOfPerfectPairsEndsAfterTwelveRevealsAtLevelOne) {
    h.PlayToTheEnd();
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 12);
    EXPECT_EQ(h.A().ThisBoard().Play().intMatched, 12);
    EXPECT_EQ(h.A().ThisGame.Status, 0);
    // Looks for the cleared tag on tiles 2 to 11 only; controls 0 and 1 are left out of this
    // check.
    for (int i = 2; i < 12; ++i) EXPECT_EQ(h.Tag(i), ClearedTag);
}

// Random presses and releases with any button and modifier, mixed with new games and preview
// ticks: the board never holds more than two face-up tiles and the counters agree with the tags.
TEST_F(TilePlay, RandomClickingKeepsTheBoardConsistent) {
    // The fixed seed repeats the same run every time, so a step number in a failure message can be
    // reached again.
    QRandomGenerator rng(20240601);
    // NoModifier fills three of the six places, so about half of the presses and releases come
    // without a key held.
    const Qt::KeyboardModifier mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                         Qt::ControlModifier, Qt::AltModifier};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (int step = 0; step < 3000; ++step) {
        const int n = h.TileCount();
        // Of 100 values, 2 start a new game, 3 tick the preview, 1 picks a level and the other 94
        // play.
        const int r = rng.bounded(100);
        if (r < 2) {
            h.A().NewGame();
        } else if (r < 5) {
            h.A().tmrPreview_Timer();
        } else if (r < 6) {
            h.A().MenuItem(static_cast<int16_t>(21 + rng.bounded(3)))->trigger();
        } else if (h.A().ThisGame.Status == 1) {
            const int tile = rng.bounded(n);
            const auto m = mods[rng.bounded(6)];
            const auto b = buttons[rng.bounded(3)];
            // The release draws a tile of its own, so presses and releases often do not belong
            // together, which is the disorder the board has to withstand.
            if (rng.bounded(2))
                h.Press(tile, b, m);
            else
                h.Release(rng.bounded(n), b, m);
        } else {
            h.A().picFunPears_Click();
        }
        int up = 0, cleared = 0;
        // TileCount is asked again because a level change in this step may have altered it since n
        // was read.
        for (int i = 0; i < h.TileCount(); ++i) {
            up += h.Tag(i) == FaceUpTag;
            cleared += h.Tag(i) == ClearedTag;
        }
        ASSERT_LE(up, 2) << "three tiles face up at step " << step;
        // The cleared tags are compared with the counter only while a game is under way.
        if (h.A().ThisGame.Status == 1) {
            ASSERT_EQ(cleared, h.A().ThisBoard().Play().intMatched) << "at step " << step;
        }
        // Whenever a first pick is recorded, its tile must be face up; taking 1 away turns the
        // pick into a control index.
        if (h.A().ThisBoard().Play().lngFirstPick != -1) {
            ASSERT_EQ(h.Tag(h.A().ThisBoard().Play().lngFirstPick - 1), FaceUpTag) << "at step " << step;
        }
    }
    // No button is left held for the tests after this one: a click of theirs would be no click.
    for (const auto b : buttons) h.Release(0, b);
}

} // namespace
