#include "score.h"

// Stand-in: scoring is not written yet.
int16_t ScoreGame(const ScoreInputs&) { return 0; }
const VerdictStyle& StyleOf(Verdict) {
    static const VerdictStyle s{"Good Play!", 0x80FF00, 0x01FEFE, 34};
    return s;
}
Judgement JudgeGame(bool ShowScore, int16_t, const ScoreRecord& r) {
    Judgement j;
    j.blnScored = ShowScore;
    j.NewRecord = r;
    return j;
}
