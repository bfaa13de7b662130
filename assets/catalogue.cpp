#include "catalogue.h"

// Stand-in until the built-in assets land: a plain tile-sized picture for any name, no sounds.
QImage LoadAssetPicture(const QString& name) {
    if (name.isEmpty()) return {};
    QImage img(72, 72, QImage::Format_RGB32);
    img.fill(name.compare(QStringLiteral("InPlay"), Qt::CaseInsensitive) == 0 ? 0x000080 : 0xFFFFFF);
    return img;
}

QByteArray LoadAssetWave(const QString&) { return {}; }

QImage LoadWindowPicture(const QString& name) { return LoadAssetPicture(name); }
