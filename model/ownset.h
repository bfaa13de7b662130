#pragma once

#include "model/randomsource.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A set a parent or teacher made: pairs of their own pictures, words and sounds. Plain data, read
// from and written to disk by sets/; the model only deals it.

enum class OwnCardKind { Picture, Word, Sound };

struct OwnCard {
    OwnCardKind Kind = OwnCardKind::Picture;
    QString Text; // the word itself, or the stem of the card's files in its set's folder
    QString Name; // what the screen reader says for it
    bool operator==(const OwnCard&) const = default;
};

// One card dealt twice, or two cards that belong together; the description is what Shift-click shows.
struct OwnPair {
    std::vector<OwnCard> Cards;
    QString Description;
    bool operator==(const OwnPair&) const = default;
};

struct OwnSet {
    QString Name;
    QString Icon; // stem of the set's icon pictures; empty for none
    std::vector<OwnPair> Pairs;
    bool operator==(const OwnSet&) const = default;
};

// One dealt tile of an own set: which pair (its match key) and which of the pair's cards it shows.
struct OwnTile {
    int32_t Pair = 0; // index into OwnSet::Pairs
    int32_t Card = 0; // 0 or 1
    bool operator==(const OwnTile&) const = default;
};

// The name a dealt tile of an own set carries as its picture name: "own/<pair>/<card>".
QString OwnTileName(const OwnTile& tile);
// The own tile a picture name stands for; nullopt for the name of a built-in picture.
std::optional<OwnTile> OwnTileOf(const QString& pictureName);

// How many more pairs the set needs before the level can be dealt from it; 0 when it can.
int32_t OwnPairsStillNeeded(const OwnSet& set, int16_t intLevel);

// Why the strategy cannot be played with the set, for the player; empty when it can.
QString OwnStrategyRefusal(const OwnSet& set, int16_t intStrategy);

// Why a game of that level and strategy cannot be dealt from the set; empty when it can.
QString OwnDealRefusal(const OwnSet& set, int16_t intLevel, int16_t intStrategy);

// The tiles of a game: the level's number of pairs drawn at random from the set, each dealt as its
// first card twice (Direct Match) or as both its cards (Type Match), shuffled. Empty when refused.
std::vector<OwnTile> DealOwnSet(const OwnSet& set, int16_t intLevel, int16_t intStrategy, RandomSource& rnd);
