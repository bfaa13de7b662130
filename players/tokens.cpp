/*
 * Draws a token in layers, the coloured square, its outline and then the picture, and lists the
 * pictures on offer.
 */
#include "players/tokens.h"

#include "assets/catalogue.h"

#include <QPainter>
#include <QPainterPath>

QPixmap TokenPixmap(const QString& colour, const QString& picture, int size) {
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const TokenColour* c = TokenColourNamed(colour);
    QPainterPath square;
    // The half-pixel offset lets the one-pixel outline fall on whole pixels inside the pixmap.
    square.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    // A colour name that is not found gives grey.
    p.fillPath(square, QColor::fromRgb(c ? c->Rgb : 0xFF808080));
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(square);
    // Size 56 gives a margin of 7 and a picture of 42; size 22 gives 2 and 18.
    const int inset = std::max(2, size / 8);
    const QImage face = LoadAssetPicture(picture);
    if (!face.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(inset, inset, size - 2 * inset, size - 2 * inset), face);
    }
    return out;
}

QPixmap TokenPixmap(const Player& player, int size) { return TokenPixmap(player.Colour, player.Picture, size); }

const QStringList& TokenPictures() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList pictures = [] {
        QStringList list;
        for (int i = 1; i <= 57; ++i) list << QStringLiteral("PIC%1").arg(i);
        list << QLatin1String(Players::ComputerPicture);
        return list;
    }();
    return pictures;
}
