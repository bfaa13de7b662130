/*
 * Turn arithmetic over one tally vector whose length doubles as the player count: NewGame clears
 * it, Follow updates it judgement by judgement, and Winners compares the tallies.
 */
#include "model/turns.h"

#include <QtGlobal>

#include <algorithm>

// At least one slot even for a count of 0, as the modulo and the maximum below need a non-empty
// vector.
Turns::Turns(int players) : colPairs(static_cast<size_t>(std::max(players, 1)), 0) {
    Q_ASSERT(players >= 1);
}

void Turns::NewGame() {
    std::ranges::fill(colPairs, 0);
    // With 3 players the games start at 0, 1, 2, 0; the first deal skips the step.
    if (blnDealt) intStarter = (intStarter + 1) % PlayerCount();
    blnDealt = true;
    intCurrent = intStarter;
    blnOver = false;
}

bool Turns::Follow(const PairJudgement& judged) {
    if (blnOver) return false;
    switch (judged.Outcome) {
    case JudgeOutcome::Match:
        ++colPairs[static_cast<size_t>(intCurrent)];
        return false;
    case JudgeOutcome::GameOver:
        ++colPairs[static_cast<size_t>(intCurrent)];
        blnOver = true;
        return false;
    case JudgeOutcome::Mismatch: {
        const int before = intCurrent;
        intCurrent = (intCurrent + 1) % PlayerCount();
        // A lone player keeps the turn: (0 + 1) % 1 is 0.
        return intCurrent != before;
    }
    case JudgeOutcome::Nothing:
    case JudgeOutcome::FirstPick:
        return false;
    }
    return false;
}

std::vector<int> Turns::Winners() const {
    const int most = *std::ranges::max_element(colPairs);
    std::vector<int> winners;
    for (int p = 0; p < PlayerCount(); ++p)
        if (colPairs[static_cast<size_t>(p)] == most) winners.push_back(p);
    return winners;
}
