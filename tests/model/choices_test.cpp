// The catalogue of choices: one row per choice, found by its number, its menu code and its key.
#include "model/choices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Group {
    const char* Name;
    const ChoiceRow* (*ByValue)(int16_t);
    int16_t Tens;
    int16_t Count;
};
constexpr Group Groups[] = {{"image set", &ImageSetChoice, 10, 5},
                            {"level", &LevelChoice, 20, 3},
                            {"strategy", &StrategyChoice, 40, 2}};

TEST(Choices, EachChoiceIsFoundByItsNumberAndByItsMenuCodeAsTheSameRow) {
    for (const Group& g : Groups) {
        for (int16_t value = 1; value <= g.Count; ++value) {
            SCOPED_TRACE(std::string(g.Name) + " " + std::to_string(value));
            const ChoiceRow* row = g.ByValue(value);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Value, value);
            EXPECT_EQ(row->Code, g.Tens + value);
            EXPECT_EQ(ChoiceOfCode(row->Code), row);
            EXPECT_TRUE(row->Caption && *row->Caption) << "a menu item with no caption";
            EXPECT_TRUE(row->Spoken && *row->Spoken) << "a choice the voice cannot name";
            EXPECT_EQ(row->Accessible == nullptr, row->Icon == nullptr)
                << "an icon the screen reader cannot name";
        }
        SCOPED_TRACE(std::string("a damaged ") + g.Name);
        for (const int16_t damaged : {int16_t(0), int16_t(g.Count + 1), int16_t(-1), int16_t(9)}) {
            EXPECT_EQ(g.ByValue(damaged), nullptr);
            EXPECT_EQ(ChoiceOfCode(static_cast<int16_t>(g.Tens + damaged)), nullptr);
        }
    }
    for (const int16_t other : {0, 1, 31, 32, 33, 34, 51, 58, -15})
        EXPECT_EQ(ChoiceOfCode(other), nullptr) << "code " << other << " is no choice of a group";
}

// The record files every game played under these names, apart from the words any menu shows:
// changing one would part a player's games from the ones played before.
TEST(Choices, TheBuiltInSetsKeepTheKeysTheRecordFilesThemUnder) {
    const char* keys[] = {"alphabet", "math", "patterns", "pictures", "sounds"};
    std::set<std::string> seen;
    for (int16_t image = 1; image <= 5; ++image) {
        SCOPED_TRACE("image set " + std::to_string(image));
        const ChoiceRow* row = ImageSetChoice(image);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Key, keys[image - 1]);
        EXPECT_EQ(ImageSetByKey(row->Key), row);
        EXPECT_TRUE(seen.insert(row->Key).second) << "two sets filed under one key";
    }
    EXPECT_EQ(ImageSetByKey("Sound"), nullptr) << "the status line's word for Sounds is no key";
    EXPECT_EQ(ImageSetByKey("Sounds"), nullptr) << "the menu's caption for Sounds is no key";
    EXPECT_EQ(ImageSetByKey(""), nullptr);
    EXPECT_EQ(ImageSetByKey(std::string_view("math\0x", 6)), nullptr) << "a key with more after it";
}

TEST(Choices, TheSoundsSetIsCalledSoundOnTheStatusLineAndSoundsInTheMenu) {
    const ChoiceRow* sounds = ImageSetChoice(5);
    ASSERT_NE(sounds, nullptr);
    EXPECT_STREQ(sounds->Caption, "Sounds");
    EXPECT_STREQ(sounds->Label, "Sound");
    EXPECT_STREQ(sounds->Accessible, "Sounds");
}

TEST(Choices, PlaySoundAndShowScoreHaveARowForEachState) {
    EXPECT_STREQ(SoundChoice(true).Label, "Sound On");
    EXPECT_STREQ(SoundChoice(false).Label, "Silent");
    EXPECT_STREQ(SoundChoice(false).Accessible, "Sound off");
    EXPECT_STREQ(ScoringChoice(true).Label, "Scoring");
    EXPECT_STREQ(ScoringChoice(false).Label, "Not Scoring");
    for (const bool on : {false, true}) {
        EXPECT_EQ(SoundChoice(on).Value, on ? 1 : 0);
        EXPECT_EQ(ScoringChoice(on).Value, on ? 1 : 0);
        EXPECT_STREQ(SoundChoice(on).Caption, "Play Sound");
        EXPECT_STREQ(ScoringChoice(on).Caption, "Show Score");
    }
}

} // namespace
