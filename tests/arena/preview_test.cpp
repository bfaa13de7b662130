// The preview sweep, tick by tick.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"

#include <gtest/gtest.h>

namespace {

// Steps the preview sweep by hand through tmrPreview_Timer, so a test knows which tile it has
// reached without waiting for real time. A preview command starts the timer and adds one to
// intPreviews; the ticks then move lngPreviewTile on, showing one tile's face and turning the one
// before it face down. Tiles are judged by comparing pictures; controls count from 0 and dealt
// tiles from 1, hence the i + 1 in Face.
class PreviewSweep : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.A().ThisGame.Speed = 5;
        timer = h.Find<TimerControl>(QStringLiteral("tmrPreview"));
    }
    QImage Face(int i) const { return LoadAssetPicture(h.A().ThisGame.Tiles.Item(i + 1)->PictureName); }
    bool ShowsFace(int i) const { return h.Tile(i)->Picture() == Face(i); }
    bool FaceDown(int i) const { return h.Tile(i)->Picture() == h.A().ThisGame.PictureInPlay(); }
    ArenaHarness h;
    TimerControl* timer = nullptr;
};

TEST_F(PreviewSweep, AtLevelOneEachTickShowsOneTileAndTurnsThePreviousBack) {
    h.A().ThisGame.Speed = 500;
    QTest::keyClick(&h.A(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000);
    EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 1);
    // Tick k shows control k - 1: on tick 3 control 2 is face up, and control 1, shown on tick 2,
    // is face down again.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(QStringLiteral("tick %1").arg(k).toStdString());
        h.A().tmrPreview_Timer();
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(QStringLiteral("tile control %1").arg(i).toStdString());
            if (i == k - 1)
                EXPECT_TRUE(ShowsFace(i));
            else
                EXPECT_TRUE(FaceDown(i));
            EXPECT_EQ(h.Tag(i), FaceDownTag) << "the sweep changed a tag";
        }
        EXPECT_TRUE(timer->Enabled());
    }
    // Twelve ticks leave the last tile showing with the timer on; the thirteenth turns it back,
    // stops the timer and resets the place to 0.
    h.A().tmrPreview_Timer();
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(FaceDown(i)) << "tile control " << i << " was not turned back";
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(h.A().ThisBoard().Play().lngPreviewTile, 0);
}

TEST_F(PreviewSweep, TheWaitingFirstPickAndClearedTilesAreLeftAlone) {
    const auto [a, b] = h.Pairs()[0];
    h.ClickTile(a);
    h.ClickTile(b);
    const int first = h.Pairs()[1].first;
    h.ClickTile(first);
    h.Sound.Calls.clear();
    h.A().ThisGame.Image = 5; // every face-down tile would sound
    h.A().MenuItem(31)->trigger();
    for (int k = 0; k <= 12; ++k) h.A().tmrPreview_Timer();
    EXPECT_TRUE(ShowsFace(first)) << "the waiting first pick was turned face down";
    EXPECT_TRUE(h.Tile(a)->Picture().isNull());
    EXPECT_TRUE(h.Tile(b)->Picture().isNull());
    // Of twelve tiles two are cleared and one waits face up, which leaves 12 - 3 = 9 to sound.
    EXPECT_EQ(h.Sound.Plays().size(), 9u) << "a sound was played for a tile that is not face down";
}

TEST_F(PreviewSweep, ASecondCommandContinuesTheSweepAtTheNewPace) {
    h.A().MenuItem(31)->trigger();
    for (int k = 0; k < 4; ++k) h.A().tmrPreview_Timer();
    h.A().ThisGame.Speed = 1900;
    // The interval is twice Speed and is set when a command is given, so the running timer keeps 2
    // * 5 = 10 until the icon is clicked.
    EXPECT_EQ(timer->Interval(), 10) << "moving the speed changed the running sweep";
    h.ClickControl(h.Image(QStringLiteral("imgPreview(7)")));
    EXPECT_EQ(timer->Interval(), 3800);
    EXPECT_EQ(h.A().ThisBoard().Play().lngPreviewTile, 4);
    EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 2);
    h.A().tmrPreview_Timer();
    EXPECT_TRUE(FaceDown(3));
    EXPECT_TRUE(ShowsFace(4));
}

TEST_F(PreviewSweep, RevealingTheShownTileKeepsItFaceUpAfterTheSweepMovesOn) {
    h.A().MenuItem(31)->trigger();
    h.A().tmrPreview_Timer();
    h.A().tmrPreview_Timer(); // tile 1 shown
    h.ClickTile(1);
    EXPECT_EQ(h.Tag(1), FaceUpTag);
    // Without the click this tick would turn control 1 back; the sweep has to leave a tile whose
    // tag has become FaceUpTag.
    h.A().tmrPreview_Timer();
    EXPECT_TRUE(ShowsFace(1));
}

TEST_F(PreviewSweep, NewGameStopsTheSweepAndTheShownTileIsFaceDownAgain) {
    h.A().MenuItem(31)->trigger();
    h.A().tmrPreview_Timer();
    h.A().tmrPreview_Timer();
    h.A().MenuItem(1)->trigger();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(h.A().ThisBoard().Play().lngPreviewTile, 0);
    EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 0);
    EXPECT_TRUE(FaceDown(1));
}

TEST_F(PreviewSweep, TheEndOfTheGameStopsTheSweepAtItsNextTick) {
    h.A().MenuItem(31)->trigger();
    h.A().tmrPreview_Timer();
    h.A().tmrPreview_Timer();
    h.PlayToTheEnd();
    // Finishing the game leaves the timer running; the next tick stops it and keeps the place and
    // the count, whereas a new game sets both to 0.
    EXPECT_TRUE(timer->Enabled());
    h.A().tmrPreview_Timer();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(h.A().ThisBoard().Play().lngPreviewTile, 2) << "the sweep's place was lost";
    EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 1);
}

struct SweepSound {
    const char* Case;
    int16_t Image, Level;
    bool SoundOn;
    // The expected result, where SoundOn is the input: set 5 sounds even with sound off, and set 4
    // stays silent with it on.
    bool Sounds;
};
void PrintTo(const SweepSound& c, std::ostream* os) { *os << c.Case; }

class PreviewSounds : public ::testing::TestWithParam<SweepSound> {};

TEST_P(PreviewSounds, TheShownTileSoundsByItsImageSet) {
    const SweepSound& c = GetParam();
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Image = c.Image;
    h.A().ThisGame.Level = c.Level;
    h.A().ThisGame.Sound = c.SoundOn;
    // Deals again after the fields are set, so that the tiles and their sound names belong to the
    // chosen set and level.
    h.A().NewGame();
    h.Sound.Calls.clear();
    h.A().MenuItem(31)->trigger();
    h.A().tmrPreview_Timer();
    h.A().tmrPreview_Timer();
    const std::vector<QString> expected =
        c.Sounds ? std::vector<QString>{h.A().ThisGame.Tiles.Item(1)->SoundName, h.A().ThisGame.Tiles.Item(2)->SoundName}
                 : std::vector<QString>{};
    EXPECT_EQ(h.Sound.Plays(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, PreviewSounds,
    ::testing::Values(SweepSound{"AlphabetWithSound", 1, 1, true, true}, SweepSound{"AlphabetSilent", 1, 1, false, false},
                      SweepSound{"MathWithSound", 2, 2, true, true}, SweepSound{"PatternsLevelOne", 3, 1, true, true},
                      SweepSound{"PatternsLevelTwoIsSilent", 3, 2, true, false},
                      SweepSound{"PicturesNever", 4, 1, true, false}, SweepSound{"SoundsAlwaysEvenSilent", 5, 3, false, true}),
    [](const auto& info) { return std::string(info.param.Case); });

} // namespace
