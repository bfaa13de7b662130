#pragma once

#include "arena/controls/twips.h"

#include <QWidget>

#include <cstdint>

// A control of the window design: placed in twips, optionally an element of a control array
// (Index >= 0), with the press, release and click events that its handlers receive.
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget* parent, const QString& name, int16_t index = -1);

    int16_t Index() const { return intIndex; }

    const TwipsRect& Twips() const { return rTwips; }
    int Left() const { return rTwips.Left; }
    int Top() const { return rTwips.Top; }
    int Width() const { return rTwips.Width; }
    int Height() const { return rTwips.Height; }
    void SetTwips(const TwipsRect& r);
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);

    // The name with its index: "imgTile(3)", or "lblVeil" for a control of no array.
    static QString NameOf(const QString& name, int16_t index);

    // Puts the control where the map of its design area draws its twips rectangle.
    void Replace() { setGeometry(PixelGeometry()); }

signals:
    void Pressed(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint where);
    void Released(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint where);
    void Clicked(int16_t index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Lets a control draw over a little more than its twips rectangle (a caption a few pixels too wide).
    virtual QRect PixelGeometry() const;

private:
    int16_t intIndex;
    TwipsRect rTwips;
};
