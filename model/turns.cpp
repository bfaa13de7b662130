#include "model/turns.h"

#include <QtGlobal>

#include <algorithm>

Turns::Turns(int players)
    : colPairs(static_cast<size_t>(std::max(players, 1)), 0), colTiles(colPairs.size(), 0) {
    Q_ASSERT(players >= 1);
}

void Turns::NewGame() {
    std::ranges::fill(colPairs, 0);
    std::ranges::fill(colTiles, 0);
    if (blnDealt) lngStarter = (lngStarter + 1) % PlayerCount();
    blnDealt = true;
    lngCurrent = lngStarter;
    blnOver = false;
}

bool Turns::Follow(const PairJudgement& judged) {
    if (blnOver) return false;
    // Every tile turned up is judged in a pair, so a pair judged counts both its tiles for the
    // player whose turn it was: together they are the board's count.
    const bool pair = judged.Outcome == JudgeOutcome::Match || judged.Outcome == JudgeOutcome::Mismatch ||
                      judged.Outcome == JudgeOutcome::GameOver;
    if (pair) colTiles[static_cast<size_t>(lngCurrent)] += 2;
    switch (judged.Outcome) {
    case JudgeOutcome::Match:
        ++colPairs[static_cast<size_t>(lngCurrent)];
        return false;
    case JudgeOutcome::GameOver:
        ++colPairs[static_cast<size_t>(lngCurrent)];
        blnOver = true;
        return false;
    case JudgeOutcome::Mismatch: {
        const int before = lngCurrent;
        lngCurrent = (lngCurrent + 1) % PlayerCount();
        return lngCurrent != before;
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
