/*
 * Paints a background over the whole control and the picture on top of it, shrinking the picture
 * by the design area's map when that is scaled down.
 */
#include "arena/controls/picturebox.h"

#include "arena/controls/designarea.h"

#include <QPainter>

void PictureBox::SetPicture(const QImage& picture) {
    imgPicture = picture;
    update();
}

void PictureBox::SetBackColor(uint32_t bgr) {
    lngBackColor = bgr;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColourFromBgr(lngBackColor));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a picture the background alone remains.
    if (imgPicture.isNull()) return;
    const DesignMap map = DesignMapOf(parentWidget());
    if (map.Whole())
        p.drawImage(QPoint(0, 0), imgPicture);
    else
        p.drawImage(QRect(QPoint(0, 0), map.ToPixels(imgPicture.size())), imgPicture);
}
