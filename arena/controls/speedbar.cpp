#include "arena/controls/speedbar.h"

#include "arena/controls/designarea.h"

#include <QApplication>

#include <algorithm>

SpeedBar::SpeedBar(QWidget* parent, const QString& name) : QScrollBar(Qt::Horizontal, parent) {
    setObjectName(name);
    setTracking(false);
    setFocusPolicy(Qt::NoFocus);
    // A standard scroll bar: its arrows and thumb take the desktop's own colours, not the yellow
    // fore colour of the window it stands on.
    QPalette standard = QApplication::palette(this);
    standard.setResolveMask(~QPalette::ResolveMask(0));
    setPalette(standard);
    connect(this, &QScrollBar::valueChanged, this, &SpeedBar::Change);
}

void SpeedBar::SetRange(int16_t min, int16_t max) {
    const int16_t value = Value();
    intMin = min;
    intMax = max;
    QSignalBlocker quiet(this);
    setRange(std::min(min, max), std::max(min, max));
    setValue(PositionOf(value));
}

int SpeedBar::PositionOf(int value) const {
    return intMin > intMax ? int(intMin) + int(intMax) - value : value;
}

int16_t SpeedBar::Value() const {
    return static_cast<int16_t>(PositionOf(value()));
}

void SpeedBar::SetValue(int16_t v) { setValue(PositionOf(v)); }

void SpeedBar::SetTwips(const TwipsRect& r) {
    rTwips = r;
    setGeometry(DesignMapOf(parentWidget()).ToPixels(r));
}
