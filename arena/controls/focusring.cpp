#include "arena/controls/focusring.h"

#include <QPainter>

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ringFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QRect FocusRing::RingRect() const {
    if (!target) return {};
    return QRect(target->mapTo(parentWidget(), QPoint(0, 0)), target->size()).adjusted(-Band, -Band, Band, Band);
}

void FocusRing::Surround(QWidget* control) {
    const QRect before = isVisible() ? RingRect() : QRect();
    target = control;
    if (!control) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    raise();
    show();
    if (!before.isNull()) update(before);
    update(RingRect());
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (!target || !target->isVisible()) return;
    QPainter p(this);
    const QRect r = RingRect();
    const QRect inner = r.adjusted(Band, Band, -Band, -Band);
    const QRect core = inner.adjusted(Band, Band, -Band, -Band);
    // Filled frames rather than stroked lines: every pixel of each band is exactly its colour.
    const auto frame = [&p](const QRect& outer, const QRect& hole, const QColor& colour) {
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), hole.top() - outer.top()), colour);
        p.fillRect(QRect(outer.left(), hole.bottom() + 1, outer.width(), outer.bottom() - hole.bottom()), colour);
        p.fillRect(QRect(outer.left(), hole.top(), hole.left() - outer.left(), hole.height()), colour);
        p.fillRect(QRect(hole.right() + 1, hole.top(), outer.right() - hole.right(), hole.height()), colour);
    };
    frame(r, inner, Qt::black);
    frame(inner, core, Qt::white);
}
