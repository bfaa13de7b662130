#include "assets/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>

namespace {

// Quiet unless switched on (QT_LOGGING_RULES="twindle.assets.info=true"): a name the catalogue
// does not hold, which the caller gets an empty picture or sound for.
Q_LOGGING_CATEGORY(lcAssets, "twindle.assets", QtWarningMsg)

template <class T>
T Unknown(const char* kind, const QString& name) {
    qCInfo(lcAssets) << "no" << kind << "is named" << name;
    return T();
}

// Only plain ASCII letters, digits and '-' can name a file: anything else (a path, an
// extension, a letter that upper-cases into ASCII such as the dotless i) finds nothing.
bool PlainName(const QString& name) {
    if (name.isEmpty()) return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
        if (!plain) return false;
    }
    return true;
}

// The tile pictures and the sounds are stored under upper-case names, so a plain name finds its
// file by its path alone, whatever its case, without listing the folder.
QString StoredPath(const QString& name, QLatin1String folder, QLatin1String extension) {
    if (!PlainName(name)) return {};
    const QString path = QLatin1String(":/twindle/") + folder + name.toUpper() + extension;
    return QFile::exists(path) ? path : QString();
}

// The window's own files keep mixed-case names and several kinds: paths by upper-case base name,
// from the names the folder holds, made once.
const QHash<QString, QString>& WindowFiles() {
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> table;
        const QString folder = QStringLiteral(":/twindle/window/");
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            const qsizetype dot = file.lastIndexOf(u'.');
            table.insert((dot < 0 ? file : file.left(dot)).toUpper(), folder + file);
        }
        return table;
    }();
    return files;
}

// The stored bitmaps hold 8-bit palettes, which the painter would convert at every paint; a
// picture is handed out once converted, with exactly the same colours.
QImage Paintable(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QImage LoadAssetPicture(const QString& name) {
    const QString path = StoredPath(name, QLatin1String("bitmaps/"), QLatin1String(".bmp"));
    if (path.isEmpty()) return Unknown<QImage>("picture", name);
    // Read by the handler the extension names, without first asking every image plugin whether it
    // knows the data, which loads them all.
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    return Paintable(reader.read());
}

QByteArray LoadAssetWave(const QString& name) {
    const QString path = StoredPath(name, QLatin1String("waves/"), QLatin1String(".wav"));
    if (path.isEmpty()) return Unknown<QByteArray>("sound", name);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage LoadWindowPicture(const QString& name) {
    if (!PlainName(name)) return Unknown<QImage>("window picture", name);
    const QString key = name.toUpper();
    QString path = WindowFiles().value(key);
    if (path.isEmpty()) return Unknown<QImage>("window picture", name);
    // The program icon's 32 by 32 picture is also stored on its own as a PNG, pixel for pixel the
    // same, which Qt reads itself, without loading the icon image plugin.
    if (path.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        const QString shown = WindowFiles().value(key + QLatin1String("-32"));
        if (shown.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path = shown;
    }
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
