#pragma once

#include <QString>
#include <cstdint>

// One tile of a deal: the picture it shows face up, the key that decides what it matches,
// and the sound it plays (empty for none). Only the deck makes tiles.
struct Tile {
    QString PictureName;
    int32_t MatchKey = 0;
    QString SoundName;
};
