#pragma once

#include "arena/controls/control.h"

#include <QImage>

// A picture box without a border: its picture at the top left, unstretched, on its background.
class PictureBox : public Control {
    Q_OBJECT
public:
    using Control::Control;

    const QImage& Picture() const { return imgPicture; }
    void SetPicture(const QImage& picture);
    uint32_t BackColor() const { return lngBackColor; }
    void SetBackColor(uint32_t bgr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imgPicture;
    uint32_t lngBackColor = 0xC0C0C0;
};
