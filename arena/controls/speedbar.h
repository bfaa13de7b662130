#pragma once

#include "arena/controls/twips.h"

#include <QScrollBar>

#include <cstdint>

// A horizontal scroll bar whose Min may be larger than its Max: the value then runs from Min at
// the left end down to Max at the right end. Change fires on an arrow or track click and on the
// release of a dragged thumb, never during the drag.
class SpeedBar : public QScrollBar {
    Q_OBJECT
public:
    SpeedBar(QWidget* parent, const QString& name);

    void SetRange(int16_t min, int16_t max);
    int16_t Min() const { return intMin; }
    int16_t Max() const { return intMax; }
    void SetSmallChange(int16_t step) { setSingleStep(step); }
    void SetLargeChange(int16_t step) { setPageStep(step); }
    int16_t SmallChange() const { return static_cast<int16_t>(singleStep()); }
    int16_t LargeChange() const { return static_cast<int16_t>(pageStep()); }
    int16_t Value() const;
    void SetValue(int16_t value);

    const TwipsRect& Twips() const { return rTwips; }
    void SetTwips(const TwipsRect& r);

signals:
    void Change();

private:
    // The position runs left to right from the smaller bound to the larger one.
    int PositionOf(int value) const;

    int16_t intMin = 0;
    int16_t intMax = 32767;
    TwipsRect rTwips;
};
