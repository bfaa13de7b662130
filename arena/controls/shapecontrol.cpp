#include "arena/controls/shapecontrol.h"

#include <QPainter>

ShapeControl::ShapeControl(QWidget* parent, const QString& name, Kind kind) : Control(parent, name), eKind(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::SetFillColor(uint32_t bgr) { lngFillColor = bgr; update(); }
void ShapeControl::SetFilled(bool solid) { blnFilled = solid; update(); }
void ShapeControl::SetBorderColor(uint32_t bgr) { lngBorderColor = bgr; update(); }
void ShapeControl::SetOutlined(bool on) { blnOutlined = on; update(); }
void ShapeControl::SetBackColor(uint32_t bgr) { lngBackColor = bgr; update(); }
void ShapeControl::SetOpaque(bool on) { blnOpaque = on; update(); }

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, eKind == Kind::Oval);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto draw = [&](const QBrush& brush, const QPen& pen) {
        p.setBrush(brush);
        p.setPen(pen);
        if (eKind == Kind::Oval)
            p.drawEllipse(box);
        else
            p.drawRect(box);
    };
    if (blnOpaque) draw(ColourFromBgr(lngBackColor), Qt::NoPen);
    if (blnFilled) draw(ColourFromBgr(lngFillColor), Qt::NoPen);
    if (blnOutlined) draw(Qt::NoBrush, QPen(ColourFromBgr(lngBorderColor), 1));
}
