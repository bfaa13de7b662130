#pragma once

#include "model/codes.h"

#include <cstdint>
#include <string_view>

// Every choice the player makes, one row each: the image sets, the levels, the strategies, and the
// two states of Play Sound and of Show Score. A choice is stored by its number or by its key, never
// by a word shown, so that a record or a settings file written today reads the same whatever the
// captions become.
struct ChoiceRow {
    int16_t Code;    // the menu code: its group's tens plus Value (32 and 33 for the two options)
    int16_t Value;   // the number the settings file and the record store (1 or 0 for an option)
    const char* Key; // the name the record files a built-in image set under, apart from every caption; nullptr where a number is stored
    const char* Caption;    // the menu item that chooses it
    const char* Label;      // what the status line shows while it is chosen; nullptr where none shows it
    const char* Spoken;     // what the voice says when it is chosen
    const char* Accessible; // the screen reader's name of its icon; nullptr for a choice without an icon
    const char* Icon;       // the picture of its icon on the choice panel; nullptr for none
    bool CatalogueIcon;     // the icon is a tile's picture rather than one of the window's own
};

// The row of an image set, level or strategy by its stored number; nullptr for a number no choice
// has (only a damaged settings file gives one).
const ChoiceRow* ImageSetChoice(int16_t image);
const ChoiceRow* LevelChoice(int16_t level);
const ChoiceRow* StrategyChoice(int16_t strategy);
// The row of a named choice.
const ChoiceRow& ChoiceOf(ImageSet image);
const ChoiceRow& ChoiceOf(GameLevel level);
const ChoiceRow& ChoiceOf(MatchStrategy strategy);
// The row of Play Sound or of Show Score in the state given.
const ChoiceRow& SoundChoice(bool on);
const ChoiceRow& ScoringChoice(bool on);
// The row of an image set, level or strategy by its menu code; nullptr for any other code.
const ChoiceRow* ChoiceOfCode(int16_t code);
// The built-in image set a record's key names; nullptr for any other key.
const ChoiceRow* ImageSetByKey(std::string_view key);
