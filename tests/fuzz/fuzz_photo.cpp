// A photo of any bytes chosen for a card, as the set editor hands it on: named .heic (a phone's
// photo, read through libheif) or .jpg holding anything. Whatever is not refused with a reason must
// have been stored as the three tile pictures a set may hold.
#include "sets/cards.h"
#include "sets/limits.h"
#include "tests/fuzz/propertycheck.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr PropertyCheck Check{"photo"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    // The first byte chooses the name the file is given; the rest is the file.
    if (size < 1) return 0;
    const QString name = (data[0] & 1) ? QStringLiteral("photo.heic") : QStringLiteral("photo.jpg");
    const QString path = folder.filePath(name);
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const QString why = PreparePicture(path, folder.path(), QStringLiteral("card"));
    if (why.isEmpty()) {
        for (const int tile : OwnTileSizes)
            Check(CheckTilePicture(folder.filePath(PictureFileName(QStringLiteral("card"), tile)), tile).isEmpty(),
                  "an accepted photo is stored as a tile picture of every size");
    } else {
        Check(why.startsWith(name), "a refusal names the file");
    }
    for (const int tile : OwnTileSizes) QFile::remove(folder.filePath(PictureFileName(QStringLiteral("card"), tile)));
    return 0;
}
