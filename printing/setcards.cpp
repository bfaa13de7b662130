#include "printing/setcards.h"

#include "arena/owndeck.h"
#include "assets/catalogue.h"
#include "assets/soundnames.h"
#include "model/codes.h"
#include "model/tiles.h"
#include "services/regularfile.h"
#include "sets/cards.h"
#include "sets/limits.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

namespace {

PrintedCard BuiltInCard(const Tile& tile, bool sounds) {
    PrintedCard card;
    if (sounds) {
        card.Face = PrintedCard::Kind::Sound;
        card.Text = SoundSpokenName(tile.SoundName);
        return card;
    }
    card.Picture = [name = tile.PictureName](int) { return LoadAssetPicture(name); };
    card.Source = tile.PictureName;
    return card;
}

PrintedCard OwnPrintedCard(const OwnDeck& deck, const OwnCard& own, const OwnTile& place, const QString& folder) {
    PrintedCard card;
    switch (own.Kind) {
    case OwnCardKind::Word:
        card.Face = PrintedCard::Kind::Word;
        card.Text = own.Text;
        break;
    case OwnCardKind::Sound:
        card.Face = PrintedCard::Kind::Sound;
        card.Text = own.Name.isEmpty() ? own.Text : own.Name;
        break;
    case OwnCardKind::Picture: {
        const QString file = folder.isEmpty() ? QString() : QDir(folder).filePath(PictureFileName(own.Text, OwnTileSizes.back()));
        card.Source = file.isEmpty() ? OwnTileName(place) : file;
        card.Picture = [&deck, file, place](int pixels) {
            QImage picture = file.isEmpty() ? QImage() : ReadPictureScaled(file, pixels, OwnSetLimits::MaxPictureFileBytes);
            if (!picture.isNull()) return picture;
            Tile tile;
            tile.PictureName = OwnTileName(place);
            tile.MatchKey = place.Pair;
            return deck.Face(tile);
        };
        break;
    }
    }
    return card;
}

} // namespace

std::vector<PrintedCard> BuiltInSetCards(int16_t image, int16_t level, int16_t strategy) {
    std::vector<PrintedCard> cards;
    const bool sounds = image == ImageSet::Sounds;
    for (const auto& [first, mate] : Tiles::EveryPair(image, level, strategy)) {
        cards.push_back(BuiltInCard(first, sounds));
        cards.push_back(BuiltInCard(mate, sounds));
    }
    return cards;
}

std::vector<PrintedCard> OwnSetCards(const OwnDeck& deck, int16_t strategy, const QString& folder) {
    std::vector<PrintedCard> cards;
    const OwnSet& set = deck.Set();
    const bool type = strategy == MatchStrategy::Type;
    for (size_t p = 0; p < set.Pairs.size(); ++p) {
        const OwnPair& pair = set.Pairs[p];
        if (pair.Cards.empty()) continue;
        const int32_t mate = type && pair.Cards.size() == 2 ? 1 : 0;
        for (const int32_t c : {0, mate})
            cards.push_back(OwnPrintedCard(deck, pair.Cards[size_t(c)], OwnTile{int32_t(p), c}, folder));
    }
    return cards;
}

QImage ReadPictureScaled(const QString& path, int pixels, qint64 maxBytes) {
    RegularFileRead read = ReadRegularFile(path, maxBytes);
    if (!read.Ok()) return {};
    QBuffer buffer(&read.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && pixels > 0 && (size.width() > pixels || size.height() > pixels))
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio));
    return reader.read();
}
