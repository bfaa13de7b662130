#include "ownsets/folderdeck.h"

#include "arena/roomhost.h"
#include "assets/catalogue.h"
#include "services/regularfile.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/wordtile.h"

#include <QDir>
#include <QFile>

FolderDeck::FolderDeck(OwnSet s, QString path, const RoomHost* a)
    : set(std::move(s)), folderPath(std::move(path)), arena(a) {}

const OwnPair* FolderDeck::PairOf(const Tile& tile) const {
    const std::optional<OwnTile> own = OwnTileOf(tile.PictureName);
    if (!own || own->Pair >= static_cast<int32_t>(set.Pairs.size())) return nullptr;
    return &set.Pairs[static_cast<size_t>(own->Pair)];
}

const OwnCard* FolderDeck::CardOf(const Tile& tile) const {
    const OwnPair* pair = PairOf(tile);
    const std::optional<OwnTile> own = OwnTileOf(tile.PictureName);
    if (!pair || own->Card >= static_cast<int32_t>(pair->Cards.size())) return nullptr;
    return &pair->Cards[static_cast<size_t>(own->Card)];
}

// The smallest stored size that covers a tile of the window as it is drawn now.
int FolderDeck::TileSize() const {
    const double pixels = 72.0 * (arena ? arena->devicePixelRatioF() * arena->Map().Factor() : 1.0);
    for (const int size : OwnTileSizes)
        if (size >= pixels - 0.5) return size;
    return OwnTileSizes.back();
}

QImage FolderDeck::Face(const Tile& tile) const {
    const OwnCard* card = CardOf(tile);
    if (!card) return {};
    if (card->Kind == OwnCardKind::Sound) return LoadAssetPicture(QStringLiteral("Sound"));
    const int size = TileSize();
    const QString key = tile.PictureName + QLatin1Char('@') + QString::number(size);
    const auto it = faces.constFind(key);
    if (it != faces.constEnd()) return *it;
    QImage face = card->Kind == OwnCardKind::Word
                      ? WordFace(card->Text, size)
                      : QImage::fromData(ReadRegularFile(QDir(folderPath).filePath(PictureFileName(card->Text, size)),
                                                         OwnSetLimits::MaxPictureFileBytes).Bytes, "PNG");
    faces.insert(key, face);
    return face;
}

QString FolderDeck::SoundFile(const Tile& tile) const {
    const OwnCard* card = CardOf(tile);
    if (!card || card->Kind != OwnCardKind::Sound) return {};
    return QDir(folderPath).filePath(SoundFileName(card->Text));
}

QString FolderDeck::SpokenName(const Tile& tile) const {
    const OwnCard* card = CardOf(tile);
    return card ? card->Name : QString();
}

QString FolderDeck::Description(const Tile& tile) const {
    const OwnPair* pair = PairOf(tile);
    return pair ? pair->Description : QString();
}

QImage WordFace(const QString& word, int size) { return DrawWordTile(word, size); }

QByteArray LoadGameWave(const QString& name) {
    if (!QDir::isAbsolutePath(name)) return LoadAssetWave(name);
    return ReadRegularFile(name, OwnSetLimits::MaxSoundFileBytes).Bytes;
}
