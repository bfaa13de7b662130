#pragma once

#include "model/ownset.h"
#include "model/tile.h"

#include <QImage>
#include <QString>

// A player's own set as the window deals it in place of the chosen built-in image set. The room
// that reads sets from disk makes one; the window deals its pairs and asks it for each card's face,
// sound, spoken name and description.
class OwnDeck {
public:
    virtual ~OwnDeck() = default;
    virtual const OwnSet& Set() const = 0;
    // The face of a dealt tile, at the size the window draws tiles now.
    virtual QImage Face(const Tile& tile) const = 0;
    // The WAVE file a sound card plays; empty for a card without sound.
    virtual QString SoundFile(const Tile& tile) const = 0;
    // What the screen reader says for the card.
    virtual QString SpokenName(const Tile& tile) const = 0;
    // What Shift-click shows for the card's pair in Type Match; empty for nothing.
    virtual QString Description(const Tile& tile) const = 0;
    // Why the set can no longer be dealt (its folder or a card's file has gone since it was chosen),
    // as the notice tells the player; empty while it can. Asked before each deal.
    virtual QString WhyNotDealt() const { return {}; }
};
