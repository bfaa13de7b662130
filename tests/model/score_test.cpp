// Scoring a finished game and judging it against the scores of the current series.
#include "model/score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int16_t Direct = 1;
// In the table a Type Match score is about 1.1 times the direct one: 157 becomes 172.7, which
// rounds to 173.
constexpr int16_t Type = 2;

// One finished game and the score it must get. Started and Ended are seconds since midnight, so an
// Ended below Started means the game ran past midnight: 86390 to 20 is 30 seconds.
struct ScoreCase {
    const char* Game;
    int16_t Level;
    int16_t TileCount;
    int64_t Clicks;
    int16_t Previews;
    int32_t Started;
    int32_t Ended;
    int16_t Strategy;
    int16_t Expected;
};

// Game and Expected stay behind, as they serve the test and not the scoring. A field added to
// ScoreInputs needs a line here, or the cases run with its default.
ScoreInputs InputsOf(const ScoreCase& c) {
    ScoreInputs in;
    in.TileCount = c.TileCount;
    in.intClicks = c.Clicks;
    in.intPreviews = c.Previews;
    in.dteStarted = c.Started;
    in.dteEnd = c.Ended;
    in.Level = c.Level;
    in.Strategy = c.Strategy;
    return in;
}

// 12 x 3600 seconds. The longest game started here lasts 300 seconds, so none of these cases
// crosses midnight by accident.
constexpr int32_t Noon = 43200;
// The largest 64-bit count. Adding any preview penalty to it would overflow a plain int64_t sum,
// yet the cases expect 95, the level three base with a ratio of nothing.
constexpr int64_t ManyClicks = std::numeric_limits<int64_t>::max();

// A game that ends exactly at its level base in seconds has a time term of 0, so its score is the
// ratio alone; one with every tile revealed once at Level One and no previews has a ratio of 100.
const std::vector<ScoreCase> ScoreCases{
    {"level two, every tile once, 30 seconds", 2, 16, 16, 0, Noon, Noon + 30, Direct, 157},
    {"the same game in Type Match", 2, 16, 16, 0, Noon, Noon + 30, Type, 173},
    {"level two, 24 reveals, a minute", 2, 16, 24, 0, Noon, Noon + 60, Direct, 94},
    {"level two, 24 reveals, a minute, Type Match", 2, 16, 24, 0, Noon, Noon + 60, Type, 103},
    {"level one, one preview costs three reveals", 1, 12, 12, 1, Noon, Noon + 79, Direct, 80},
    {"level three, two previews cost ten reveals", 3, 20, 20, 2, Noon, Noon + 95, Direct, 67},
    {"level one, 32 reveals: 37.5 rounds up to the even 38", 1, 12, 32, 0, Noon, Noon + 79, Direct, 38},
    {"level one, 96 reveals: 12.5 rounds down to the even 12", 1, 12, 96, 0, Noon, Noon + 79, Direct, 12},
    {"Type Match turns 5 into 6", 1, 12, 12, 0, Noon, Noon + 174, Type, 6},
    {"Type Match turns 15 into 16", 1, 12, 12, 0, Noon, Noon + 164, Type, 16},
    {"Type Match turns 25 into 28", 1, 12, 12, 0, Noon, Noon + 154, Type, 28},
    {"Type Match turns 35 into 38", 1, 12, 12, 0, Noon, Noon + 144, Type, 38},
    {"Type Match turns 55 into 61", 1, 12, 12, 0, Noon, Noon + 124, Type, 61},
    {"Type Match turns minus 15 into minus 16", 1, 12, 12, 0, Noon, Noon + 194, Type, -16},
    {"level three, five minutes, 40 reveals: a negative score", 3, 20, 40, 0, Noon, Noon + 300, Direct, -155},
    {"an unknown level is timed like level three", 0, 20, 20, 0, Noon, Noon + 95, Direct, 100},
    {"a game from ten seconds before midnight to twenty after", 2, 16, 16, 0, 86390, 20, Direct, 157},
    {"a game from one second before midnight to one second before the next", 2, 16, 16, 0, 86399, 86398, Direct,
     100 - 32768},
    {"a game of twenty hours hits the lowest time term", 3, 20, 20, 0, 0, 72000, Direct, 100 - 32768},
    {"a game of twenty hours in Type Match stays at the lowest score", 3, 20, 20, 0, 0, 72000, Type, -32768},
    {"the most previews possible: the penalty stops at 32767", 3, 20, 20, 32767, Noon, Noon, Direct, 95},
    {"an enormous number of reveals earns no ratio", 3, 20, ManyClicks, 0, Noon, Noon, Direct, 95},
    {"an enormous number of reveals and previews together", 3, 20, ManyClicks, 32767, Noon, Noon, Direct, 95},
    {"no reveals at all (impossible in play) earns no ratio instead of dividing by zero", 1, 12, 0, 0, Noon,
     Noon, Direct, 79},
    {"reveals and previews that cancel out (impossible in play) earn no ratio", 1, 12, -3, 1, Noon, Noon, Direct,
     79},
    {"times of day far out of range (a damaged clock) give the highest score", 3, 20, 20, 0,
     std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), Direct, 32767},
    {"the highest score stays the highest in Type Match", 3, 20, 20, 0, std::numeric_limits<int32_t>::max(),
     std::numeric_limits<int32_t>::min(), Type, 32767},
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as ScoreCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.Game; }

class ScoreGameTest : public ::testing::TestWithParam<ScoreCase> {};

// Each row runs as a test of its own. For "level two, 24 reveals, a minute" the ratio is 100 x 16
// / 24 = 66.7 and the time term 87 - 60 = 27, together 93.7, so 94 is expected.
TEST_P(ScoreGameTest, ScoresTheFinishedGame) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(ScoreGame(InputsOf(c)), c.Expected) << c.Game;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and each name must
// be unique in the suite. "level two, 24 reveals, a minute" becomes level_two_24_reveals_a_minute.
// Two descriptions that differ only in punctuation would collide, so word them differently.
std::string CaseName(const ::testing::TestParamInfo<ScoreCase>& info) {
    std::string name;
    for (const char* p = info.param.Game; *p != '\0'; ++p) {
        const char ch = *p;
        // A run of other characters yields one underscore, and none at the start, because the last
        // character written is checked first.
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) name += ch;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// A new row in ScoreCases becomes a test without further changes, named from its description.
INSTANTIATE_TEST_SUITE_P(Games, ScoreGameTest, ::testing::ValuesIn(ScoreCases), CaseName);

// One game of a sequence: scored or not, its score, and what the game-over screen must show.
struct Step {
    bool Scored;
    int16_t Score;
    Verdict Expected;
    // Compared only for scored games; the zeros in unscored rows are fillers.
    int16_t ShownThis, ShownHigh, ShownLast;
    // True in the tables below for a Best Yet and for an unscored game, but not for a WOW! earned
    // by a score.
    bool Animates;
};

// Comparing texts lets a failure show the verdict by name rather than as a number. With no default
// label, the compiler can warn when a new verdict is left out.
const char* NameOf(Verdict v) {
    switch (v) {
    case Verdict::BestYet: return "Best Yet";
    case Verdict::Wow: return "WOW!";
    case Verdict::GotEm: return "Got 'Em!";
    case Verdict::GoodPlay: return "Good Play!";
    }
    return "?";
}

// Plays the steps in order, judging each game against the record the one before it left. The
// record is passed by reference, so the caller supplies the starting state and can inspect the
// final one afterwards.
void PlaySeries(const char* series, const std::vector<Step>& steps, ScoreRecord& record) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(std::string(series) + ", game " + std::to_string(i + 1) +
                     (s.Scored ? " scoring " + std::to_string(s.Score) : " unscored"));
        const Judgement j = JudgeGame(s.Scored, s.Score, record);
        EXPECT_STREQ(NameOf(j.verdict), NameOf(s.Expected));
        EXPECT_EQ(j.blnScored, s.Scored);
        EXPECT_EQ(j.AnimationRuns, s.Animates);
        if (s.Scored) {
            EXPECT_EQ(j.ThisScore, s.ShownThis);
            EXPECT_EQ(j.HighScore, s.ShownHigh);
            EXPECT_EQ(j.LastScore, s.ShownLast);
        }
        // A scored game leaves a record with a high score to beat. An unscored one clears both
        // flags and sets the last score to 0, which is what ends a series.
        EXPECT_EQ(j.NewRecord.blnScored, s.Scored);
        EXPECT_EQ(j.NewRecord.blnHaveHigh, s.Scored);
        EXPECT_EQ(j.NewRecord.intLastScore, s.Scored ? s.Score : 0) << "the last score becomes this game's";
        // Must come last in the loop: the judgement above needs the record as it stood before this
        // game.
        record = j.NewRecord;
    }
}

// Each row's ShownLast is the score of the row above it, and 0 in the first row, where no game
// came before.
TEST(Judging, AFallingAndRisingSeries) {
    ScoreRecord record;
    PlaySeries("120, 90, 60, 61, 120",
               {
                   {true, 120, Verdict::BestYet, 120, 120, 0, true},
                   {true, 90, Verdict::GoodPlay, 90, 120, 120, false}, // not below 120 x 0.75
                   {true, 60, Verdict::GotEm, 60, 120, 90, false},     // below 67.5
                   {true, 61, Verdict::Wow, 61, 120, 60, false},       // better than the last; a scored WOW! does not dance
                   {true, 120, Verdict::BestYet, 120, 120, 61, true},  // equal to the high score
               },
               record);
    EXPECT_EQ(record.intHighScore, 120);
}

// After a first score of 0 the high score stays 0, so 50 and 100 beat the previous game but earn
// only WOW!. The last game falls from 100 to 10, below 75, and is Got 'Em!.
TEST(Judging, ASeriesThatStartsAtZeroNeverHasABestGame) {
    ScoreRecord record;
    PlaySeries("0, 50, 100, 10",
               {
                   {true, 0, Verdict::GoodPlay, 0, 0, 0, false},
                   {true, 50, Verdict::Wow, 50, 0, 0, false},
                   {true, 100, Verdict::Wow, 100, 0, 50, false},
                   {true, 10, Verdict::GotEm, 10, 0, 100, false},
               },
               record);
    EXPECT_EQ(record.intHighScore, 0);
}

TEST(Judging, NegativeScoresAreJudgedLikeAnyOther) {
    ScoreRecord record;
    PlaySeries("-20, -25, -18",
               {
                   {true, -20, Verdict::BestYet, -20, -20, 0, true},
                   {true, -25, Verdict::GotEm, -25, -20, -20, false}, // below -15
                   {true, -18, Verdict::BestYet, -18, -20, -25, true},
               },
               record);
    // The last row shows -20 as the high score, the one just beaten, while the record already
    // holds -18. The screen figure and the stored figure differ whenever a later game sets a new
    // best.
    EXPECT_EQ(record.intHighScore, -18);
}

// The game scoring 10 shows itself as the high score and 0 as the last score, so nothing of the
// 120 carries over. Two unscored games in a row are judged alike.
TEST(Judging, AnUnscoredGameEndsTheSeriesAndAlwaysDances) {
    ScoreRecord record;
    PlaySeries("120, unscored, 10, unscored, unscored",
               {
                   {true, 120, Verdict::BestYet, 120, 120, 0, true},
                   {false, 0, Verdict::Wow, 0, 0, 0, true},
                   {true, 10, Verdict::BestYet, 10, 10, 0, true}, // a new series, whatever the old high score
                   {false, 0, Verdict::Wow, 0, 0, 0, true},
                   {false, 0, Verdict::Wow, 0, 0, 0, true},
               },
               record);
}

TEST(Judging, TheScoreOfAnUnscoredGameIsIgnored) {
    ScoreRecord record{70, 90, true, true};
    const Judgement j = JudgeGame(false, 500, record);
    EXPECT_STREQ(NameOf(j.verdict), "WOW!");
    EXPECT_EQ(j.NewRecord.intLastScore, 0);
    // The number 90 survives, but blnHaveHigh turns false. Code that reads intHighScore must look
    // at the flag first, or it would use a high score from a series that has ended.
    EXPECT_EQ(j.NewRecord.intHighScore, 90) << "an unscored game is never best";
    EXPECT_FALSE(j.NewRecord.blnHaveHigh);
}

TEST(Judging, SwitchingScoringOffAndOnBeforeAGameEndsKeepsTheSeries) {
    // Only the setting at the end of a game counts: toggling it in between never reaches the judge.
    bool showScore = true;
    ScoreRecord record;
    record = JudgeGame(showScore, 100, record).NewRecord;
    showScore = false;
    showScore = true;
    // 80 is below the high score of 100 but not below 100 x 0.75 = 75, so the verdict is Good
    // Play!. Had the series been lost, 80 would have been a first game and Best Yet.
    const Judgement j = JudgeGame(showScore, 80, record);
    EXPECT_STREQ(NameOf(j.verdict), "Good Play!");
    EXPECT_EQ(j.HighScore, 100);
    EXPECT_EQ(j.LastScore, 100);
}

// The two scores lie 65535 apart, more than an int16_t can hold, so any difference or product must
// be worked out in a wider type. The final game is far below 32767 x 0.75 and must be Got 'Em!.
TEST(Judging, AGameOfTheLowestScoreIsJudgedWithoutOverflow) {
    ScoreRecord record;
    record = JudgeGame(true, std::numeric_limits<int16_t>::min(), record).NewRecord;
    const Judgement j = JudgeGame(true, std::numeric_limits<int16_t>::max(), record);
    EXPECT_STREQ(NameOf(j.verdict), "Best Yet");
    const Judgement k = JudgeGame(true, std::numeric_limits<int16_t>::min(), j.NewRecord);
    EXPECT_STREQ(NameOf(k.verdict), "Got 'Em!");
}

struct StyleCase {
    Verdict Of;
    const char* Caption;
    uint32_t Fill;
    uint32_t Text;
    int16_t FontSize;
};

// Pins the look of each verdict. The captions repeat the texts in NameOf, which keeps its own
// copy, so a changed caption fails here and not in the series tests.
TEST(Judging, EachVerdictHasItsCaptionColoursAndFontSize) {
    const std::vector<StyleCase> table{
        {Verdict::BestYet, "Best Yet", 13643627, 130814, 36},
        {Verdict::Wow, "WOW!", 255, 130814, 48},
        {Verdict::GotEm, "Got 'Em!", 14079488, 130814, 38},
        {Verdict::GoodPlay, "Good Play!", 8453888, 130814, 34},
    };
    for (const StyleCase& c : table) {
        SCOPED_TRACE(c.Caption);
        const VerdictStyle& s = StyleOf(c.Of);
        EXPECT_STREQ(s.Caption, c.Caption);
        EXPECT_EQ(s.FillColour, c.Fill);
        EXPECT_EQ(s.TextColour, c.Text);
        EXPECT_EQ(s.FontSize, c.FontSize);
    }
}

// The record files each scored game's verdict under its key: changing one would part the games
// played before from their verdicts, whatever the captions become.
TEST(Judging, EachVerdictIsFiledUnderAKeyOfItsOwnAndFoundByIt) {
    const std::vector<std::pair<Verdict, const char*>> keys{
        {Verdict::BestYet, "best-yet"}, {Verdict::Wow, "wow"}, {Verdict::GotEm, "got-em"}, {Verdict::GoodPlay, "good-play"}};
    for (const auto& [verdict, key] : keys) {
        SCOPED_TRACE(key);
        const VerdictStyle& s = StyleOf(verdict);
        EXPECT_STREQ(s.Key, key);
        EXPECT_EQ(VerdictByKey(key), &s);
        EXPECT_EQ(VerdictByKey(s.Caption), nullptr) << "a caption passes for a key";
    }
    EXPECT_EQ(VerdictByKey(""), nullptr);
    EXPECT_EQ(VerdictByKey(std::string_view("wow\0x", 5)), nullptr) << "a key with more after it";
}

} // namespace
