// The rows of the levels and image sets, and the codes compared by name.
#include "model/codes.h"
#include "model/rules.h"
#include "model/tiles.h"

#include <gtest/gtest.h>

namespace {

// Settings hold these codes as plain int16_t numbers, so the comparison has to work with the
// number on either side of the name. Changing an enumerator's value would break the match with
// numbers already stored.
TEST(Codes, StoredNumbersCompareWithTheNamesOfTheirCodes) {
    const int16_t sounds = 5;
    EXPECT_TRUE(sounds == ImageSet::Sounds);
    EXPECT_TRUE(sounds != ImageSet::Pictures);
    EXPECT_TRUE(ImageSet::Sounds == sounds);
    EXPECT_EQ(Code(ImageSet::Alphabet), 1);
    EXPECT_EQ(Code(GameLevel::Three), 3);
    EXPECT_EQ(Code(MatchStrategy::Type), 2);
    EXPECT_EQ(Code(GameStatus::GameOver), 0);
    EXPECT_EQ(Code(HelpTopic::NoSounds), 61);
    EXPECT_EQ(Code(HelpTopic::LevelOneUnscored), 63);
}

struct LevelCase {
    int16_t Level;
    int32_t Pairs;
    int16_t Tiles;
    int16_t ScoreBase;
    bool Scored;
};

TEST(LevelRows, EachLevelHasItsPairsTilesScoreAndBoard) {
    const LevelCase cases[] = {
        {1, 6, 12, 79, false}, {2, 8, 16, 87, true}, {3, 10, 20, 95, true},
        // Damaged settings: the top level's deal and score, no places on the board, scoring allowed.
        {0, 10, 0, 95, true},  {4, 10, 0, 95, true},  {-1, 10, 0, 95, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        const LevelRow& row = LevelOf(c.Level);
        EXPECT_EQ(row.Known, c.Level >= 1 && c.Level <= 3);
        EXPECT_EQ(row.Pairs, c.Pairs);
        EXPECT_EQ(row.Tiles, c.Tiles);
        EXPECT_EQ(Tiles().Count(c.Level), c.Tiles);
        EXPECT_EQ(row.ScoreBase, c.ScoreBase);
        EXPECT_EQ(row.Scored, c.Scored);
    }
    EXPECT_EQ(LevelOf(1).RowLength, 4);
    EXPECT_EQ(LevelOf(2).RowLength, 4);
    EXPECT_EQ(LevelOf(3).RowLength, 5);
}

TEST(ImageSetRows, EachImageSetHasItsDeal) {
    struct Case {
        int16_t Image;
        void (Tiles::*Init)(int16_t, int16_t);
    };
    const Case cases[] = {{1, &Tiles::InitAlphabet}, {2, &Tiles::InitMath}, {3, &Tiles::InitPatterns},
                          {4, &Tiles::InitPictures}, {5, &Tiles::InitSound}};
    for (const Case& c : cases) {
        SCOPED_TRACE("image set " + std::to_string(c.Image));
        const ImageSetRow& row = ImageSetOf(c.Image);
        EXPECT_TRUE(row.Known);
        EXPECT_TRUE(row.Init == c.Init);
        EXPECT_EQ(row.RevealAlwaysSounds, c.Image == 5);
    }
    for (const int16_t damaged : {0, 6, 9, -4}) {
        SCOPED_TRACE("image set " + std::to_string(damaged));
        EXPECT_FALSE(ImageSetOf(damaged).Known);
        EXPECT_EQ(ImageSetOf(damaged).Init, nullptr) << "a damaged image set deals nothing";
        EXPECT_FALSE(PreviewSounds(damaged, 1, true));
        EXPECT_FALSE(NoSoundsToHear(damaged, 2));
    }
}

TEST(ImageSetRows, TheNoSoundsNoticeComesForPicturesAndForPatternsAtLevelsTwoAndThree) {
    struct Case {
        int16_t Image, Level;
        bool Notice;
    };
    // Pictures (4) give the notice even at the unknown level 7, while patterns (3) give it at
    // exactly 2 and 3. A test of "level 2 or above" would wrongly include patterns at level 4.
    const Case cases[] = {
        {4, 1, true},  {4, 3, true},  {4, 7, true},  {3, 1, false}, {3, 2, true},  {3, 3, true},
        {3, 0, false}, {3, 4, false}, {1, 2, false}, {2, 3, false}, {5, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoSoundsToHear(c.Image, c.Level), c.Notice) << "image set " << c.Image << " at level " << c.Level;
}

} // namespace
