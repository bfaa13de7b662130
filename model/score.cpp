#include "model/score.h"

#include "model/codes.h"
#include "model/rounding.h"
#include "model/rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t SecondsPerDay = 86400;

int16_t Saturate(int64_t x) {
    return static_cast<int16_t>(std::clamp<int64_t>(x, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

int16_t ScoreGame(const ScoreInputs& in) {
    const float quarterTiles = static_cast<float>(in.TileCount) / 4.0f;
    const int16_t penalty = RoundToInt16(static_cast<double>(static_cast<float>(in.intPreviews) * quarterTiles));

    // Reveals and previews are summed in double: intClicks may be anywhere in the 64-bit range.
    // A sum of 0 cannot come from a finished game; such a game earns no ratio rather than a division by zero.
    const int16_t tiles100 = Saturate(int64_t{in.TileCount} * 100);
    const double effort = static_cast<double>(in.intClicks) + static_cast<double>(penalty);
    const int16_t ratio = effort == 0.0 ? int16_t{0} : RoundToInt16(static_cast<double>(tiles100) / effort);

    // Times of day carry no date: an end before the start means the game ran past midnight.
    int64_t elapsed = int64_t{in.dteEnd} - int64_t{in.dteStarted};
    if (in.dteEnd < in.dteStarted) elapsed += SecondsPerDay;

    const int16_t timeTerm = Saturate(int64_t{LevelOf(in.Level).ScoreBase} - elapsed);
    int16_t score = Saturate(int64_t{ratio} + int64_t{timeTerm});
    if (in.Strategy == MatchStrategy::Type) score = RoundToInt16(static_cast<double>(score) * 1.1);
    return score;
}

Judgement JudgeGame(bool ShowScore, int16_t score, const ScoreRecord& record) {
    Judgement j;
    ScoreRecord rec = record;
    rec.blnScored = ShowScore;
    bool best = false;
    bool better = true;

    if (ShowScore) {
        if (!rec.blnHaveHigh) {
            rec.intHighScore = score;
            rec.intLastScore = 0;
            rec.blnHaveHigh = true;
        }
        j.ThisScore = score;
        j.HighScore = rec.intHighScore;
        j.LastScore = rec.intLastScore;
        best = score >= rec.intHighScore && rec.intHighScore != 0;
        better = score > rec.intLastScore;
    } else {
        // An unscored game ends the series and counts as a score of 0.
        rec.blnHaveHigh = false;
        score = 0;
    }

    if (best)
        j.verdict = Verdict::BestYet;
    else if (better)
        j.verdict = Verdict::Wow;
    else if (static_cast<double>(score) < static_cast<double>(rec.intLastScore) * 0.75)
        j.verdict = Verdict::GotEm;
    else
        j.verdict = Verdict::GoodPlay;

    j.blnScored = ShowScore;
    j.AnimationRuns = !ShowScore || best;

    rec.intLastScore = score;
    if (best) rec.intHighScore = score;
    j.NewRecord = rec;
    return j;
}
