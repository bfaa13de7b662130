/*
 * Keeps a control's place in twips, works out its pixels through the parent's design map at every
 * change, and turns Qt's mouse events into signals carrying the control's index.
 */
#include "arena/controls/control.h"

#include "arena/controls/designarea.h"

#include <QMouseEvent>

Control::Control(QWidget* parent, const QString& name, int16_t index) : QWidget(parent), intIndex(index) {
    setObjectName(NameOf(name, index));
}

QString Control::NameOf(const QString& name, int16_t index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Worked out from rTwips each time, not from the current geometry, so repeated rescaling gathers
// no rounding error.
QRect Control::PixelGeometry() const { return DesignMapOf(parentWidget()).ToPixels(rTwips); }

void Control::SetTwips(const TwipsRect& r) {
    rTwips = r;
    Replace();
}
void Control::SetLeft(int twips) { rTwips.Left = twips; Replace(); }
void Control::SetTop(int twips) { rTwips.Top = twips; Replace(); }
void Control::SetWidth(int twips) { rTwips.Width = twips; Replace(); }
void Control::SetHeight(int twips) { rTwips.Height = twips; Replace(); }

// Only Shift, Ctrl and Alt count as modifier keys.
static Qt::KeyboardModifiers ShiftState(const QMouseEvent* e) {
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// QWidget's own handler is not called: it would ignore the press and let it pass to the parent.
void Control::mousePressEvent(QMouseEvent* e) {
    emit Pressed(intIndex, e->button(), ShiftState(e), e->position().toPoint());
}

void Control::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint where = e->position().toPoint();
    emit Released(intIndex, e->button(), ShiftState(e), where);
    // Any button clicks, but only if let go inside: at 40 pixels wide, x = 39 counts and 40 does
    // not.
    if (rect().contains(where)) emit Clicked(intIndex);
}
