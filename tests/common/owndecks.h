#pragma once
// An own set for the window to deal in tests, without a folder: its cards drawn as blank white
// faces, no sounds, and each pair's own description for Shift-click.

#include "arena/owndeck.h"
#include "model/ownset.h"

#include <QImage>
#include <QString>

#include <utility>

class BlankFacedDeck : public OwnDeck {
public:
    explicit BlankFacedDeck(OwnSet own, QString spoken = {}, int faceSize = 40)
        : set(std::move(own)), spoken(std::move(spoken)), faceSize(faceSize) {}
    const OwnSet& Set() const override { return set; }
    QImage Face(const Tile&) const override {
        QImage face(faceSize, faceSize, QImage::Format_RGB32);
        face.fill(Qt::white);
        return face;
    }
    QString SoundFile(const Tile&) const override { return {}; }
    QString SpokenName(const Tile&) const override { return spoken; }
    QString Description(const Tile& tile) const override {
        const auto own = OwnTileOf(tile.PictureName);
        return own && own->Pair >= 0 && own->Pair < int32_t(set.Pairs.size()) ? set.Pairs[size_t(own->Pair)].Description : QString();
    }

private:
    OwnSet set;
    QString spoken;
    int faceSize;
};
