#include "arena/controls/picturebox.h"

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
    if (!imgPicture.isNull()) p.drawImage(QPoint(0, 0), imgPicture);
}
