#pragma once

#include "model/board.h"
#include "model/players.h"
#include "model/randomsource.h"
#include "model/tile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The computer at the table. It is told only what every player sees: the faces of the tiles
// turned face up, and which tiles are face down, face up or cleared. It never holds the deck or
// the board, so it cannot read a face-down tile's face. Each face it sees stays in its memory
// with its strength's chance; it turns a pair it remembers when it knows one, else a tile it
// does not remember, else any face-down tile.
class ComputerPlayer {
public:
    // Its chance decides what it remembers and which of its equal choices it takes; without one
    // it draws from the clock, as the deck does.
    ComputerPlayer(ComputerStrength strength, std::unique_ptr<RandomSource> chance);

    // A new deal: nothing of the last one is remembered.
    void NewGame();
    // A tile turned face up by any player, with the face it shows.
    void Saw(int32_t index, const Tile& face);
    // The tile index to turn next, given the state of every tile of the board (index 0 first).
    // -1 when no tile is face down.
    int32_t Choose(const std::vector<TileState>& table);

    ComputerStrength Strength() const { return strength; }
    // Whether the face of this tile is in the computer's memory.
    bool Remembers(int32_t index) const { return known.contains(index); }

private:
    int32_t Any(const std::vector<int32_t>& tiles);

    ComputerStrength strength;
    std::unique_ptr<RandomSource> chance;
    std::map<int32_t, int32_t> known;   // tile index -> match key, of the faces it remembers
    std::map<int32_t, int32_t> showing; // the face each tile showed when it was last seen face up
};

// What every player sees of a board: the state of each of its tiles.
std::vector<TileState> TableOf(const Board& board);
