#pragma once

#include "arena/controls/control.h"

#include <QImage>

// An image control: its picture stretched to the control's size, a border that is off (0) or a
// single line (1), and a free text tag. A null picture shows nothing: the window shows through.
class ImageControl : public Control {
    Q_OBJECT
public:
    using Control::Control;

    const QImage& Picture() const { return imgPicture; }
    void SetPicture(const QImage& picture);
    int16_t BorderStyle() const { return intBorderStyle; }
    void SetBorderStyle(int16_t style);
    const QString& Tag() const { return strTag; }
    void SetTag(const QString& tag);
    bool Stretch() const { return blnStretch; }
    void SetStretch(bool on) { blnStretch = on; update(); }

signals:
    // The tag took a new value: a tile turned up, turned back or was cleared.
    void TagChanged(int16_t index, const QString& tag);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imgPicture;
    int16_t intBorderStyle = 0;
    QString strTag;
    bool blnStretch = true;
};
