#include "catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {

// Built-in file paths by upper-case base name, one table per folder, made once.
using Folder = QHash<QString, QString>;

Folder ListFolder(const QString& folder) {
    Folder files;
    const QDir dir(QStringLiteral(":/twindle/") + folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name))
        files.insert(info.completeBaseName().toUpper(), info.filePath());
    return files;
}

const Folder& Bitmaps() {
    static const Folder files = ListFolder(QStringLiteral("bitmaps"));
    return files;
}
const Folder& Waves() {
    static const Folder files = ListFolder(QStringLiteral("waves"));
    return files;
}
const Folder& WindowFiles() {
    static const Folder files = ListFolder(QStringLiteral("window"));
    return files;
}

// Only plain ASCII letters, digits and '-' can name a file: anything else (a path, an
// extension, a letter that upper-cases into ASCII such as the dotless i) finds nothing.
QString Find(const Folder& files, const QString& name) {
    if (name.isEmpty()) return {};
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
        if (!plain) return {};
    }
    return files.value(name.toUpper());
}

// The stored bitmaps hold 8-bit palettes, which the painter would convert at every paint; a
// picture is handed out once converted, with exactly the same colours.
QImage Paintable(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QImage LoadAssetPicture(const QString& name) {
    const QString path = Find(Bitmaps(), name);
    if (path.isEmpty()) return {};
    // Read by the handler the extension names, without first asking every image plugin whether it
    // knows the data, which loads them all.
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    return Paintable(reader.read());
}

QByteArray LoadAssetWave(const QString& name) {
    const QString path = Find(Waves(), name);
    if (path.isEmpty()) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage LoadWindowPicture(const QString& name) {
    const QString path = Find(WindowFiles(), name);
    if (path.isEmpty()) return {};
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1()); // as LoadAssetPicture
    reader.setAutoDetectImageFormat(false);
    // The program icon holds several sizes; the window wants its 32 by 32 one.
    if (reader.format() == "ico") {
        for (int i = 0; i < reader.imageCount(); ++i) {
            if (!reader.jumpToImage(i)) break;
            if (reader.size() == QSize(32, 32)) return Paintable(reader.read());
        }
        reader.jumpToImage(0);
    }
    return Paintable(reader.read());
}
