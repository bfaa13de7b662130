#include "sets/cards.h"

#include "services/regularfile.h"
#include "services/wavesamples.h"
#include "sets/limits.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

QString CheckSound(const QString& path) {
    const QString name = Named(path);
    const RegularFileRead file = ReadRegularFile(path, MaxSoundFileBytes);
    if (file.Why == RegularFileRead::Problem::TooLarge) return name + QStringLiteral(" is longer than %1 seconds").arg(MaxSoundSeconds);
    if (!file.Ok()) return file.Reason(name);
    const QByteArray& bytes = file.Bytes;
    const auto wave = ParseWave(bytes);
    if (!wave) return name + QStringLiteral(" is not a sound the game can play");
    const qint64 frames = wave->lngLength / (wave->intChannels * wave->intBitsPerSample / 8);
    if (frames > qint64{MaxSoundSeconds} * wave->intSampleRate)
        return name + QStringLiteral(" is longer than %1 seconds").arg(MaxSoundSeconds);
    return {};
}
