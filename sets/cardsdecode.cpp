// Decoding a player's pictures and sounds into a set's cards, through Qt SVG and libsndfile: built into
// the own-sets module, which the game loads at the first import, export or editor.
#include "sets/cards.h"

#include "sets/heifpicture.h"
#include "sets/limits.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace OwnSetLimits;

QString Named(const QString& path) { return QFileInfo(path).fileName(); }

// An SVG may draw only what it holds: no DTD (entities), and no reference to another file or the
// network; "#id" and data: links stay inside the file.
QString SvgRefusal(const QByteArray& bytes) {
    // The whole document is walked before PrepareSvg hands the bytes to the renderer.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) return QStringLiteral("declares a document type, which a card may not");
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("script")) return QStringLiteral("holds a script");
        // name() leaves out the namespace prefix, so xlink:href is tested as href too.
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            const QString value = a.value().toString().trimmed();
            const bool link = a.name() == QLatin1String("href") || a.name() == QLatin1String("src");
            if (link && !value.startsWith(QLatin1Char('#')) && !value.startsWith(QLatin1String("data:")))
                return QStringLiteral("refers to another file (%1)").arg(value.left(60));
            if (value.contains(QLatin1String("url(")) && !value.contains(QLatin1String("url(#")))
                return QStringLiteral("refers to another file (%1)").arg(value.left(60));
        }
    }
    // atEnd() also turns true on a parse error, so a broken document leaves the loop just as a
    // complete one does; only this test tells them apart.
    if (xml.hasError()) return QStringLiteral("is not a readable SVG picture (%1)").arg(xml.errorString());
    return {};
}

// Each size is scaled from the same square, not from the size before it, so no loss adds up.
// Ignoring the aspect ratio distorts nothing because both callers pass a square. QSaveFile puts a
// file in place only at commit(), so a failed write leaves an earlier file of that name as it was.
QString SaveSizes(const QImage& square, const QString& folder, const QString& stem) {
    for (const int size : OwnTileSizes) {
        const QImage tile = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
        QSaveFile out(folder + QLatin1Char('/') + PictureFileName(stem, size));
        if (!out.open(QIODevice::WriteOnly) || !tile.save(&out, "PNG") || !out.commit())
            return QStringLiteral("could not be stored in the set's folder (%1)").arg(out.errorString());
    }
    return {};
}

// Keeps the middle of the longer side: 400 × 300 gives side 300 copied from (50, 0). With an odd
// remainder, as in 401 × 300, the right edge loses one column more than the left.
QImage CropToSquare(const QImage& img) {
    const int side = std::min(img.width(), img.height());
    return img.copy((img.width() - side) / 2, (img.height() - side) / 2, side, side);
}

// Returns its reason without the file's name, which PreparePicture puts in front.
QString PrepareSvg(const QString& sourcePath, const QString& folder, const QString& stem) {
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("could not be opened (%1)").arg(in.errorString());
    if (in.size() > MaxSourceSvgBytes) return QStringLiteral("is larger than %1 MB").arg(MaxSourceSvgBytes >> 20);
    const QByteArray bytes = in.readAll();
    // Must come before QSvgRenderer is built, since the renderer parses the bytes as soon as it
    // gets them.
    if (QString why = SvgRefusal(bytes); !why.isEmpty()) return why;
    QSvgRenderer svg(bytes);
    if (!svg.isValid()) return QStringLiteral("is not a readable SVG picture");
    // Drawn so that its shorter side fills the tile, centred, on white as a photo's tile is.
    const int side = OwnTileSizes.back();
    // A missing or empty view box is replaced by the tile's own square, which also keeps the next
    // line from dividing by zero.
    const QSizeF size = svg.viewBoxF().size().isEmpty() ? QSizeF(side, side) : svg.viewBoxF().size();
    const double scale = side / std::min(size.width(), size.height());
    // A 200 × 100 view box gives scale 144 / 100 = 1.44 and bounds of 288 × 144 starting at x =
    // -72. The image's edges cut off 72 pixels on each side, the same central crop CropToSquare
    // gives a photo.
    const QRectF bounds((side - size.width() * scale) / 2, (side - size.height() * scale) / 2, size.width() * scale,
                        size.height() * scale);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    QPainter painter(&square);
    svg.render(&painter, bounds);
    // Painting has to end before SaveSizes reads the image.
    painter.end();
    return SaveSizes(square, folder, stem);
}

// Qt measures a decoded picture at four bytes a pixel at least, whatever its own depth, against a
// limit of the whole process (128 MB): a grey picture within the pixel limit, which Qt decodes whole
// before scaling, was refused where a colour one, read scaled, was not. The limit is raised once to
// what a picture of the most pixels takes at four bytes a pixel, and never lowered.
void AllowPicturesOfMostPixels() {
    static std::once_flag raised;
    std::call_once(raised, [] {
        const int needed = static_cast<int>(((MaxSourcePixels * 4) >> 20) + 1);
        const int now = QImageReader::allocationLimit();
        if (now != 0 && now < needed) QImageReader::setAllocationLimit(needed);
    });
}

// Lets unique_ptr close a sound file on every return path; it is not called for a null handle, so
// a failed open needs no special case.
struct SndCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

} // namespace

QString PreparePicture(const QString& sourcePath, const QString& folder, const QString& stem) {
    auto named = [&](const QString& why) { return why.isEmpty() ? why : Named(sourcePath) + QLatin1Char(' ') + why; };
    const QString suffix = QFileInfo(sourcePath).suffix().toLower();
    if (suffix == QLatin1String("svg")) return named(PrepareSvg(sourcePath, folder, stem));
    const int wanted = 2 * OwnTileSizes.back();
    // A phone's HEIC photo (also one renamed after another kind) is read through libheif.
    if (suffix == QLatin1String("heic") || suffix == QLatin1String("heif") || LooksLikeHeif(sourcePath)) {
        const HeifPicture photo = ReadHeifPicture(sourcePath, MaxSourcePixels, wanted);
        if (photo.image.isNull()) return named(photo.why);
        return named(SaveSizes(CropToSquare(photo.image), folder, stem));
    }

    QImageReader reader(sourcePath);
    reader.setAutoTransform(true); // a photo taken upright stays upright
    if (!reader.canRead() || reader.format().startsWith("svg"))
        return named(QStringLiteral("is not a picture Twindle can read (PNG, JPEG, HEIC, WebP, BMP, GIF or SVG)"));
    const QSize claimed = reader.size();
    if (!claimed.isValid() || qint64(claimed.width()) * claimed.height() > MaxSourcePixels)
        return named(QStringLiteral("claims %1 × %2 pixels; a card's picture may have at most %3 million")
                         .arg(claimed.width())
                         .arg(claimed.height())
                         .arg(MaxSourcePixels / 1'000'000));
    AllowPicturesOfMostPixels();
    // A large photo is decoded straight to a little over the largest tile, which JPEG does cheaply.
    const int shortSide = std::min(claimed.width(), claimed.height());
    if (shortSide > wanted && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(claimed * (double(wanted) / shortSide));
    const QImage img = reader.read();
    if (img.isNull()) return named(QStringLiteral("could not be read (%1)").arg(reader.errorString()));
    return named(SaveSizes(CropToSquare(img), folder, stem));
}

QString PrepareSound(const QString& sourcePath, const QString& folder, const QString& stem) {
    auto named = [&](const QString& why) { return Named(sourcePath) + QLatin1Char(' ') + why; };
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndCloser> in(sf_open(QFile::encodeName(sourcePath).constData(), SFM_READ, &info));
    if (!in)
        return named(QStringLiteral("is not a sound Twindle can read (WAV, FLAC, Ogg Vorbis or MP3): %1")
                         .arg(QString::fromLocal8Bit(sf_strerror(nullptr))));
    if (info.channels < 1 || info.channels > MaxSourceChannels)
        return named(QStringLiteral("has %1 channels, which Twindle does not play").arg(info.channels));
    // Checked as the stored card will be, one channel once mixed down.
    if (QString why = CheckSoundFormat(info.samplerate, 1, std::max<sf_count_t>(info.frames, 1)); !why.isEmpty()) return named(why);
    const sf_count_t most = sf_count_t{MaxSoundSeconds} * info.samplerate;

    // Mixed down to one channel; the count of frames a header claims is not trusted beyond the bound.
    std::vector<short> mono;
    std::vector<float> block(static_cast<size_t>(4096 * info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(in.get(), block.data(), 4096);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c) sum += block[static_cast<size_t>(f * info.channels + c)];
            const float v = std::clamp(sum / static_cast<float>(info.channels), -1.0f, 1.0f);
            mono.push_back(static_cast<short>(std::lround(v * 32767.0f)));
        }
        if (static_cast<sf_count_t>(mono.size()) > most) return named(QStringLiteral("is longer than %1 seconds").arg(MaxSoundSeconds));
    }
    if (sf_error(in.get()) != SF_ERR_NO_ERROR)
        return named(QStringLiteral("could not be read to its end: %1").arg(QString::fromLocal8Bit(sf_strerror(in.get()))));
    if (mono.empty()) return named(QStringLiteral("holds no sound"));

    if (QString why = StoreSound(mono, info.samplerate, folder, stem); !why.isEmpty()) return named(why);
    return {};
}

QString StoreSound(const std::vector<short>& mono, int rate, const QString& folder, const QString& stem) {
    if (QString why = CheckSoundFormat(rate, 1, static_cast<qint64>(mono.size())); !why.isEmpty()) return why;
    SF_INFO outInfo{};
    outInfo.samplerate = rate;
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const QString target = folder + QLatin1Char('/') + SoundFileName(stem);
    std::unique_ptr<SNDFILE, SndCloser> out(sf_open(QFile::encodeName(target).constData(), SFM_WRITE, &outInfo));
    if (!out || sf_write_short(out.get(), mono.data(), static_cast<sf_count_t>(mono.size())) != static_cast<sf_count_t>(mono.size())) {
        const QString why = QString::fromLocal8Bit(sf_strerror(out.get()));
        out.reset();
        QFile::remove(target);
        return QStringLiteral("could not be stored in the set's folder (%1)").arg(why);
    }
    return {};
}

