#pragma once

#include "printing/cardsheet.h"

#include <QString>
#include <cstdint>
#include <vector>

class OwnDeck;

// The cards of a built-in image set as it is in play: every pair its deals at that level and
// strategy may draw, both cards of each; a Sounds card is its sound's name.
std::vector<PrintedCard> BuiltInSetCards(int16_t image, int16_t level, int16_t strategy);

// The cards of an own set: both cards of each pair as the strategy deals them (a pair of one card
// twice). Pictures are read from the largest size stored in folder, or from the deck's faces
// when no folder is known or its file cannot be read.
std::vector<PrintedCard> OwnSetCards(const OwnDeck& deck, int16_t strategy, const QString& folder);

// A picture file decoded at most that many pixels across: a large photo is scaled while it is
// read, never held whole. Reads only a regular file of at most maxBytes.
QImage ReadPictureScaled(const QString& path, int pixels, qint64 maxBytes);
