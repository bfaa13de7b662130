#pragma once

#include "model/board.h"

#include <cstdint>
#include <vector>

// Whose turn it is and each player's pairs and tiles turned over one game, following what the
// board judged: a match keeps the turn and counts a pair for the player whose turn it is, a miss
// passes the turn to the next player, and the last pair ends the game. The board keeps the rules of play; this
// only keeps count of who played them.
class Turns {
public:
    // A table of that many players (at least one); the first player begins the first game.
    explicit Turns(int players);

    // A new game: every player's pairs and tiles start again. The first player begins the first
    // game, and each later deal is begun by the player after the one who began the last, so that no
    // child always goes first.
    void NewGame();

    // Follows one judgement of the board. Returns whether the turn passed to another player.
    bool Follow(const PairJudgement& judged);
    // Follows a press: the pair a press judged first, when it did.
    bool Follow(const Reveal& revealed) { return Follow(revealed.Pending); }

    int Current() const { return lngCurrent; }
    int PlayerCount() const { return static_cast<int>(colPairs.size()); }
    int Pairs(int player) const { return colPairs.at(static_cast<size_t>(player)); }
    // The tiles this player turned face up in this game: two for each pair of their turns judged.
    int TilesTurned(int player) const { return colTiles.at(static_cast<size_t>(player)); }
    // Whether the last pair has been cleared.
    bool Over() const { return blnOver; }
    // The players with the most pairs, in their order at the table: one winner, or a shared win.
    std::vector<int> Winners() const;

private:
    std::vector<int> colPairs;
    std::vector<int> colTiles;
    int lngCurrent = 0;
    int lngStarter = 0;
    bool blnOver = false;
    bool blnDealt = false; // a game has been begun at this table
};
