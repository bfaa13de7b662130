#pragma once

#include "arena/owndeck.h"
#include "sets/setfolder.h"

#include <QHash>
#include <QImage>
#include <QString>

class RoomHost;

// An installed own set, loaded and checked, dealt from its folder: pictures at the stored tile size
// for the window's scale, words drawn on the tile, sound cards with the sound tile's face.
class FolderDeck : public OwnDeck {
public:
    FolderDeck(OwnSet set, QString folderPath, const RoomHost* arena, SetPlace place = SetPlace::Own);

    const OwnSet& Set() const override { return set; }
    QImage Face(const Tile& tile) const override;
    QString SoundFile(const Tile& tile) const override;
    QString SpokenName(const Tile& tile) const override;
    QString Description(const Tile& tile) const override;
    // The set is checked before each deal as at start, without decoding its cards again: its folder
    // is there, its manifest reads, and each of its cards' files is still a file.
    QString WhyNotDealt() const override;

    const QString& FolderPath() const { return folderPath; }

private:
    const OwnCard* CardOf(const Tile& tile) const;
    const OwnPair* PairOf(const Tile& tile) const;
    int TileSize() const;

    OwnSet set;
    QString folderPath;
    const RoomHost* arena;
    SetPlace place;
    mutable QHash<QString, QImage> faces; // by picture name and size: each card is read or drawn once
    // The manifest as it was last found whole before a deal: read again only once it has changed.
    struct FileStamp {
        qint64 size = -1, modified = 0, inode = 0, device = 0;
        bool operator==(const FileStamp&) const = default;
    };
    mutable FileStamp manifestRead;
    // The card files, each as a path, checked before each deal.
    mutable QList<QByteArray> cardPaths;
};

// What the player is told when the set kept in that folder cannot be played and the built-in image
// set is played instead: it has gone (why empty), or why it cannot be played.
QString SetLostNotice(SetPlace place, const QString& folder, const QString& why, int16_t image);

// A word card's face: the word drawn large and clear, centred on a white tile of that size in pixels.
QImage WordFace(const QString& word, int size);

// The sound service's sounds: a built-in sound by name, or an own sound card's WAVE file by its path.
QByteArray LoadGameWave(const QString& name);
