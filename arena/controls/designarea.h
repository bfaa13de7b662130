#pragma once

#include "arena/controls/twips.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

// How the window design is laid on the window's pixels: whole, one design pixel to one pixel, or
// scaled down evenly where the screen cannot hold the design area at the desktop's scale.
class DesignMap {
public:
    DesignMap() = default;
    explicit DesignMap(double factor) : dblFactor(factor > 0 && factor < 1 ? factor : 1.0) {}

    double Factor() const { return dblFactor; }
    bool Whole() const { return dblFactor == 1.0; }

    // The pixels a place of the design covers. Scaled, each edge is mapped on its own, so that
    // controls that touch or overlap in the design still do.
    QRect ToPixels(const TwipsRect& r) const;
    // A length of the design, in design pixels, as drawn.
    int ToPixels(int designPixels) const;
    QPoint ToPixels(QPoint designPixels) const;
    QSize ToPixels(QSize designPixels) const;
    // Makes a painter on a control draw in design pixels; the rectangle it then covers.
    QRectF PaintInDesign(QPainter& p, const QRect& control) const;

    bool operator==(const DesignMap&) const = default;

private:
    double dblFactor = 1.0;
};

// The client area of a window of the design: the parent of its controls, holding the map they are
// placed and drawn by. A new map places every control again.
class DesignArea : public QWidget {
    Q_OBJECT
public:
    explicit DesignArea(QWidget* parent) : QWidget(parent) {}

    const DesignMap& Map() const { return mapDesign; }
    void SetMap(const DesignMap& map);

signals:
    // The controls stand at their new places: what is drawn round one of them follows.
    void MapChanged();

private:
    DesignMap mapDesign;
};

// The map of the design area a widget stands in; whole for a widget in none.
DesignMap DesignMapOf(const QWidget* w);
