#pragma once

#include "arena/controls/control.h"

// A rectangle or oval shape: an outline, a fill and a background, each on or off. Shapes take
// no mouse input: a press on a shape goes to whatever lies behind it.
class ShapeControl : public Control {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Oval };
    ShapeControl(QWidget* parent, const QString& name, Kind kind);

    Kind Shape() const { return eKind; }
    uint32_t FillColor() const { return lngFillColor; }
    void SetFillColor(uint32_t bgr);
    bool Filled() const { return blnFilled; }
    void SetFilled(bool solid);
    uint32_t BorderColor() const { return lngBorderColor; }
    void SetBorderColor(uint32_t bgr);
    bool Outlined() const { return blnOutlined; }
    void SetOutlined(bool on);
    uint32_t BackColor() const { return lngBackColor; }
    void SetBackColor(uint32_t bgr);
    bool Opaque() const { return blnOpaque; }
    void SetOpaque(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind eKind;
    uint32_t lngFillColor = 0x000000;
    bool blnFilled = false;
    uint32_t lngBorderColor = 0x000000;
    bool blnOutlined = true;
    uint32_t lngBackColor = 0xFFFFFF;
    bool blnOpaque = false;
};
