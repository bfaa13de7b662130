#pragma once

#include "arena/owndeck.h"

#include <QHash>
#include <QImage>
#include <QString>

class RoomHost;

// An installed own set, loaded and checked, dealt from its folder: pictures at the stored tile size
// for the window's scale, words drawn on the tile, sound cards with the sound tile's face.
class FolderDeck : public OwnDeck {
public:
    FolderDeck(OwnSet set, QString folderPath, const RoomHost* arena);

    const OwnSet& Set() const override { return set; }
    QImage Face(const Tile& tile) const override;
    QString SoundFile(const Tile& tile) const override;
    QString SpokenName(const Tile& tile) const override;
    QString Description(const Tile& tile) const override;

    const QString& FolderPath() const { return folderPath; }

private:
    const OwnCard* CardOf(const Tile& tile) const;
    const OwnPair* PairOf(const Tile& tile) const;
    int TileSize() const;

    OwnSet set;
    QString folderPath;
    const RoomHost* arena;
    mutable QHash<QString, QImage> faces; // by picture name and size: each card is read or drawn once
};

// A word card's face: the word drawn large and clear, centred on a white tile of that size in pixels.
QImage WordFace(const QString& word, int size);

// The sound service's sounds: a built-in sound by name, or an own sound card's WAVE file by its path.
QByteArray LoadGameWave(const QString& name);
