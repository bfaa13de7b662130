/*
 * Turns twips and design pixels into window pixels by one scale factor, and back for painters.
 * DesignArea holds the map; widgets inside look it up through DesignMapOf, so a new map means
 * placing the area's direct children again.
 */
#include "arena/controls/designarea.h"

#include "arena/controls/control.h"
#include "arena/controls/speedbar.h"

#include <cmath>

QRect DesignMap::ToPixels(const TwipsRect& r) const {
    if (Whole()) return r.ToPixels();
    const auto edge = [this](int twips) { return static_cast<int>(std::lround(twips * dblFactor / TwipsPerPixel)); };
    const int left = edge(r.Left), top = edge(r.Top);
    // The size is the difference of two rounded edges. At factor 0.5, neighbours 45 twips wide at
    // 0 and 45 get edges 0, 2 and 3: widths 2 and 1, without a gap.
    return {left, top, edge(r.Left + r.Width) - left, edge(r.Top + r.Height) - top};
}

int DesignMap::ToPixels(int designPixels) const {
    return Whole() ? designPixels : static_cast<int>(std::lround(designPixels * dblFactor));
}

QPoint DesignMap::ToPixels(QPoint p) const { return {ToPixels(p.x()), ToPixels(p.y())}; }

QSize DesignMap::ToPixels(QSize s) const { return {ToPixels(s.width()), ToPixels(s.height())}; }

QRectF DesignMap::PaintInDesign(QPainter& p, const QRect& control) const {
    if (Whole()) return control;
    p.scale(dblFactor, dblFactor);
    return {control.left() / dblFactor, control.top() / dblFactor, control.width() / dblFactor,
            control.height() / dblFactor};
}

void DesignArea::SetMap(const DesignMap& map) {
    if (map == mapDesign) return;
    // Stored before the loops, as SpeedBar::SetTwips reads it back through DesignMapOf.
    mapDesign = map;
    for (Control* c : findChildren<Control*>(Qt::FindDirectChildrenOnly)) c->Replace();
    for (SpeedBar* s : findChildren<SpeedBar*>(Qt::FindDirectChildrenOnly)) s->SetTwips(s->Twips());
    update();
    emit MapChanged();
}

DesignMap DesignMapOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const auto* area = qobject_cast<const DesignArea*>(w)) return area->Map();
    return {};
}
