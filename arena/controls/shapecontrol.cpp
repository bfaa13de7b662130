/*
 * Paints a rectangle or an oval in layers: background, then fill, then outline, so a fill hides
 * the background and the outline stays on top. Setters store a value and ask for a repaint;
 * paintEvent reads them all afresh.
 */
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
    if (eKind == Kind::Rectangle) {
        // Whole pixels: a rectangle covers exactly its control, however little of it is repainted.
        if (blnOpaque) p.fillRect(rect(), ColourFromBgr(lngBackColor));
        if (blnFilled) p.fillRect(rect(), ColourFromBgr(lngFillColor));
        if (blnOutlined) {
            p.setPen(QPen(ColourFromBgr(lngBorderColor), 1));
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen makes drawRect cover one pixel more than the given size: for a
            // control 10 wide, a rectangle 9 wide fills pixels 0 to 9.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the path, half a pixel to each side. In a control 10 wide the oval runs
    // from 0.5 to 9.5, and its outline reaches 0 and 10 without being cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto draw = [&](const QBrush& brush, const QPen& pen) {
        p.setBrush(brush);
        p.setPen(pen);
        p.drawEllipse(box);
    };
    if (blnOpaque) draw(ColourFromBgr(lngBackColor), Qt::NoPen);
    if (blnFilled) draw(ColourFromBgr(lngFillColor), Qt::NoPen);
    if (blnOutlined) draw(Qt::NoBrush, QPen(ColourFromBgr(lngBorderColor), 1));
}
