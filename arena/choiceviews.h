#pragma once

#include <cstdint>

// Where the window shows a choice, by the choice's menu code (model/choices.h names it): the index
// of the icon that stands for it in its icon array, and for a level the first tile's place on the
// board, in twips.
struct ChoiceView {
    int16_t Code;
    int16_t Icon; // -1: no icon, and the marker of its group is hidden while it is chosen
    int Top;      // a level's first tile; 0 for the other groups
    int Left;
};

// nullptr for a code the window has no place for.
const ChoiceView* ChoiceViewOf(int16_t code);
// The two states of Play Sound, by the imgSound icon that stands for each.
int16_t SoundIcon(bool on);

// Where the first tile of a level stands; a level outside the table (a damaged settings file)
// puts it at the top left corner.
struct TilePlace {
    int Top;
    int Left;
};
TilePlace FirstTilePlace(int16_t level);
