/*
 * Draws a word centred in black on a white square tile, searching downwards for the font size that
 * fits inside a margin.
 */
#include "sets/wordtile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

QImage DrawWordTile(const QString& word, int tileSize) {
    QImage tile(tileSize, tileSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    // A 96-pixel tile has a margin of 8, which leaves a room of 80 by 80.
    const qreal margin = tileSize / 12.0;
    const QRectF room(margin, margin, tileSize - 2 * margin, tileSize - 2 * margin);
    const int flags = int(Qt::AlignCenter) | int(Qt::TextWordWrap);
    // The largest size at which the whole word fits; a short word fills the tile, a phrase wraps.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // Wrapping happens only between words, so the width test is what rejects a size at which one
    // long word is too wide. If no size fits, the font stays at 6 pixels and the text may run past
    // the room.
    for (int px = static_cast<int>(room.height()); px >= 6; --px) {
        font.setPixelSize(px);
        const QRectF needed = QFontMetricsF(font).boundingRect(room, flags, word);
        if (needed.width() <= room.width() && needed.height() <= room.height()) break;
    }
    painter.setFont(font);
    painter.drawText(room, flags, word);
    painter.end();
    return tile;
}
