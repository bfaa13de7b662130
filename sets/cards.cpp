#include "sets/cards.h"

#include "services/regularfile.h"
#include "services/wavesamples.h"
#include "sets/limits.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace {

using namespace OwnSetLimits;

QString Named(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

QString PictureFileName(const QString& stem, int tileSize) { return QStringLiteral("%1-%2.png").arg(stem).arg(tileSize); }
QString SoundFileName(const QString& stem) { return stem + QStringLiteral(".wav"); }

QString CheckTilePicture(const QString& path, int tileSize) {
    const QString name = Named(path);
    const RegularFileRead file = ReadRegularFile(path, MaxPictureFileBytes);
    if (file.Why == RegularFileRead::Problem::TooLarge) return name + QStringLiteral(" is too large for a tile picture");
    if (!file.Ok()) return file.Reason(name);
    QBuffer buffer;
    buffer.setData(file.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize claimed = reader.size();
    if (!reader.canRead() || !claimed.isValid()) return name + QStringLiteral(" is not a PNG picture");
    if (claimed != QSize(tileSize, tileSize))
        return QStringLiteral("%1 claims %2 × %3 pixels, not the tile's %4 × %4").arg(name).arg(claimed.width()).arg(claimed.height()).arg(tileSize);
    const QImage img = reader.read();
    if (img.isNull() || img.size() != claimed)
        return QStringLiteral("%1 could not be read (%2)").arg(name, reader.errorString());
    return {};
}

QString CheckSoundFormat(int rate, int channels, qint64 frames) {
    // Asked as the sound service will ask it when the card is turned, with 16-bit samples.
    WaveSamples wave;
    wave.sampleRate = rate;
    wave.channels = channels;
    wave.bitsPerSample = 16;
    wave.length = frames > 0 ? 2 * std::max(channels, 1) : 0;
    if (QString why = UnplayableReason(wave, wave.length); !why.isEmpty())
        return QStringLiteral("is a sound the game cannot play (%1)").arg(why);
    if (frames > qint64{MaxSoundSeconds} * rate) return QStringLiteral("is longer than %1 seconds").arg(MaxSoundSeconds);
    return {};
}

QString CheckSoundImage(QByteArrayView image) {
    const auto wave = ParseWave(image);
    if (!wave) return QStringLiteral("is not a sound the game can play");
    if (QString why = UnplayableReason(*wave, image.size()); !why.isEmpty())
        return QStringLiteral("is a sound the game cannot play (%1)").arg(why);
    const qint64 frames = wave->length / (wave->channels * wave->bitsPerSample / 8);
    return CheckSoundFormat(wave->sampleRate, wave->channels, frames);
}

QString CheckSound(const QString& path) {
    const QString name = Named(path);
    const RegularFileRead file = ReadRegularFile(path, MaxSoundFileBytes);
    if (file.Why == RegularFileRead::Problem::TooLarge) return name + QStringLiteral(" is longer than %1 seconds").arg(MaxSoundSeconds);
    if (!file.Ok()) return file.Reason(name);
    const QString why = CheckSoundImage(file.Bytes);
    return why.isEmpty() ? why : name + QLatin1Char(' ') + why;
}
