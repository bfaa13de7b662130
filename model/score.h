#pragma once

#include <cstdint>
#include <string_view>

// What one finished game is scored from. Times are times of day in whole seconds (0 to 86399).
struct ScoreInputs {
    int16_t TileCount = 0;   // Tiles.Count(Game.Level)
    int64_t intClicks = 0;   // reveals in this game
    int16_t intPreviews = 0; // previews started in this game
    int32_t dteStarted = 0;  // time of day of the first reveal
    int32_t dteEnd = 0;      // time of day the game ended
    int16_t Level = 0;
    int16_t Strategy = 0;
};

// The score of a finished game.
int16_t ScoreGame(const ScoreInputs& in);

// Kept by the main window for as long as the program runs; never stored.
struct ScoreRecord {
    int16_t intLastScore = 0;
    int16_t intHighScore = 0;
    bool blnHaveHigh = false;
    bool blnScored = false;
};

enum class Verdict { BestYet, Wow, GotEm, GoodPlay };

// How the game-over screen shows a verdict, and the key the record files it under (never its
// caption, so that a record reads the same whatever the captions become). Colours are 0xBBGGRR.
struct VerdictStyle {
    const char* Key;
    const char* Caption;
    uint32_t FillColour;  // shpWinner
    uint32_t TextColour;  // lblWinner
    int16_t FontSize;     // lblWinner, in points
};
const VerdictStyle& StyleOf(Verdict v);
// The verdict a record's key names; nullptr for any other text.
const VerdictStyle* VerdictByKey(std::string_view key);

// The outcome of judging a finished game: what the game-over screen shows, and the new record.
struct Judgement {
    Verdict verdict = Verdict::GoodPlay;
    bool blnScored = false;
    bool AnimationRuns = false;
    int16_t ThisScore = 0; // the numbers to show (meaningful when scored)
    int16_t HighScore = 0;
    int16_t LastScore = 0;
    ScoreRecord NewRecord;
};

// Judges a finished game: when ShowScore is true, score is ScoreGame's result, otherwise it is ignored.
Judgement JudgeGame(bool ShowScore, int16_t score, const ScoreRecord& record);
