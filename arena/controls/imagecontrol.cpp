#include "arena/controls/imagecontrol.h"

#include "arena/controls/designarea.h"

#include <QPainter>

#include <cmath>

void ImageControl::SetPicture(const QImage& picture) {
    imgPicture = picture;
    update();
}

void ImageControl::SetTag(const QString& tag) {
    if (tag == strTag) return;
    strTag = tag;
    emit TagChanged(Index(), strTag);
}

void ImageControl::SetBorderStyle(int16_t style) {
    intBorderStyle = style;
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = intBorderStyle == 1 ? rect().adjusted(1, 1, -1, -1) : rect();
    // On a screen whose scale is not a whole number, the edge of the control can fall inside a
    // device pixel that neither the line of the border nor the picture covers, and the background
    // would show through as a seam between neighbouring tiles: there a bordered picture is laid on
    // a black square first. At whole scales every pixel is covered already, and the fill would
    // only slow each repaint of the board.
    // A design scaled down to fit the screen rounds each edge on its own, with the same risk.
    const qreal scale = devicePixelRatioF();
    const DesignMap map = DesignMapOf(parentWidget());
    if (intBorderStyle == 1 && !imgPicture.isNull() && (scale != std::floor(scale) || !map.Whole()))
        p.fillRect(rect(), Qt::black);
    if (!imgPicture.isNull()) {
        // A 72-pixel picture on a screen of another scale is resampled, not blown up in blocks.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (blnStretch)
            p.drawImage(inner, imgPicture);
        else if (map.Whole())
            p.drawImage(inner.topLeft(), imgPicture);
        else
            p.drawImage(QRect(inner.topLeft(), map.ToPixels(imgPicture.size())), imgPicture);
    }
    if (intBorderStyle == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
