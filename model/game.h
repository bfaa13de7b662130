#pragma once

#include "model/tiles.h"

#include <QImage>
#include <QString>
#include <cstdint>

// The player's choices, the status of the screen, the two fixed tile pictures, the help texts
// and the deck. Stores whatever it is given without checks.
class Game {
public:
    ::Tiles Tiles;
    int16_t Image = 0;
    int16_t Strategy = 0;
    int16_t Level = 0;
    int16_t Speed = 0;
    bool ShowScore = false;
    bool Sound = false;
    int16_t Status = 0;

    // A new picture of the built-in bitmap "InPlay": the face of a face-down tile.
    QImage PictureInPlay() const;
    // The empty picture: an image control given it shows nothing.
    QImage PictureMatched() const;
    // The text of a help topic, a notice or a tile type; the default text for any other number.
    QString Help(int32_t lngIdx) const;
};
