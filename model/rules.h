#pragma once

#include "model/codes.h"

#include <cstdint>

class Tiles;

// What the game needs to know about a level, one row per level code. A code outside the table
// (only a damaged settings file gives one) has a row of its own.
struct LevelRow {
    bool Known;          // one of the three levels the player can choose
    int32_t Pairs;       // pairs dealt
    int16_t Tiles;       // Tiles.Count: tiles on the board, 0 for a level the board has no places for
    int RangeColumn;     // which of an image set's three draw ranges the deal uses
    int16_t ScoreBase;   // the score's time term starts from it
    bool Scored;         // Show Score may be on
    int32_t RowLength;   // tiles in a row of the board
};
const LevelRow& LevelOf(int16_t level);

// When a tile of an image set sounds, apart from the sound option.
enum class PreviewSound { Never, WithOption, WithOptionAtLevelOne, Always };
enum class SilentWhen { Never, Always, AtLevelsTwoAndThree }; // the no-sounds notice

// What the game needs to know about an image set, one row per image-set code, and a row for any
// other code, which deals nothing. Its names stand in the catalogue of choices (model/choices.h).
struct ImageSetRow {
    bool Known;
    void (Tiles::*Init)(int16_t intLevel, int16_t intStrategy); // the deal; nullptr deals nothing
    bool RevealAlwaysSounds;      // a reveal sounds whatever the sound option says
    PreviewSound Preview;
    SilentWhen Silent;
};
const ImageSetRow& ImageSetOf(int16_t image);

// Turning sound on in such a game brings nothing to hear, and the notice says so.
bool NoSoundsToHear(int16_t image, int16_t level);
// Whether the preview starts the sound of a tile it shows.
bool PreviewSounds(int16_t image, int16_t level, bool soundOn);
