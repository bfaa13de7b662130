#include "ownsets/folderdeck.h"

#include "arena/roomhost.h"
#include "assets/catalogue.h"
#include "model/choices.h"
#include "services/regularfile.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/wordtile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <QFileInfo>

FolderDeck::FolderDeck(OwnSet s, QString path, const RoomHost* a, SetPlace p)
    : set(std::move(s)), folderPath(std::move(path)), arena(a), place(p) {}

// Before each deal, at the cost of a look at each file and no more: the manifest is read again only
// when it has changed since it was last found whole, and each card file must still be a file.
QString FolderDeck::WhyNotDealt() const {
    const QString name = QFileInfo(folderPath).fileName();
    const int16_t image = arena ? arena->GameInPlay().Image : 0;
    struct stat seen {};
    const QByteArray folder = QFile::encodeName(folderPath);
    if (::stat(folder.constData(), &seen) != 0 || !S_ISDIR(seen.st_mode)) return SetLostNotice(place, name, {}, image);
    const QByteArray manifest = folder + '/' + OwnManifestFile;
    FileStamp now;
    if (::lstat(manifest.constData(), &seen) == 0 && S_ISREG(seen.st_mode))
        now = {qint64(seen.st_size), qint64(seen.st_mtim.tv_sec) * 1'000'000'000 + seen.st_mtim.tv_nsec, qint64(seen.st_ino),
               qint64(seen.st_dev)};
    if (now.size < 0 || !(now == manifestRead)) {
        const ManifestRead read = ReadManifestFile(folderPath);
        if (!read.Set) {
            manifestRead = {};
            return SetLostNotice(place, name, read.Error, image);
        }
        manifestRead = now;
    }
    if (cardPaths.isEmpty())
        for (const QString& file : OwnSetFiles(set)) cardPaths << folder + '/' + QFile::encodeName(file);
    for (const QByteArray& card : cardPaths)
        if (::lstat(card.constData(), &seen) != 0 || !S_ISREG(seen.st_mode))
            return SetLostNotice(place, name, QStringLiteral("%1 is missing.").arg(QFile::decodeName(card.mid(folder.size() + 1))), image);
    return {};
}

QString SetLostNotice(SetPlace place, const QString& folder, const QString& why, int16_t image) {
    const QString which = place == SetPlace::School ? QStringLiteral("school set") : QStringLiteral("own set");
    const ChoiceRow* builtIn = ImageSetChoice(image);
    const QString label = builtIn ? QString::fromLatin1(builtIn->Label) : QString();
    if (why.isEmpty()) return QStringLiteral("The %1 \"%2\" is no longer there: the game plays the %3 set.").arg(which, folder, label);
    return QStringLiteral("The %1 \"%2\" cannot be played: %3 The game plays the %4 set.").arg(which, folder, why, label);
}

const OwnPair* FolderDeck::PairOf(const Tile& tile) const {
    const std::optional<OwnTile> own = OwnTileOf(tile.PictureName);
    if (!own || own->Pair >= static_cast<int32_t>(set.Pairs.size())) return nullptr;
    return &set.Pairs[static_cast<size_t>(own->Pair)];
}

const OwnCard* FolderDeck::CardOf(const Tile& tile) const {
    const OwnPair* pair = PairOf(tile);
    const std::optional<OwnTile> own = OwnTileOf(tile.PictureName);
    // Reading own is valid here because PairOf gives a pair only when the same name parsed.
    if (!pair || own->Card >= static_cast<int32_t>(pair->Cards.size())) return nullptr;
    return &pair->Cards[static_cast<size_t>(own->Card)];
}

// The smallest stored size that covers a tile of the window as it is drawn now.
int FolderDeck::TileSize() const {
    // At a ratio of 1 and a factor of 1.5 this is 108 pixels, and the first size of at least 107.5
    // is taken; past the largest, the last one serves.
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
