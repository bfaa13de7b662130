#include "arena/controls/labelcontrol.h"

#include "arena/controls/designarea.h"
#include "arena/controls/fonts.h"

#include <QAccessible>
#include <QEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

void LabelControl::SetCaption(const QString& caption) {
    const bool changed = caption != strCaption;
    strCaption = caption;
    Refit();
    update();
    // A screen reader reads a label by its caption; a listening one hears the new text.
    if (changed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void LabelControl::SetForeColor(uint32_t bgr) { lngForeColor = bgr; update(); }
void LabelControl::SetBackColor(uint32_t bgr) { lngBackColor = bgr; update(); }
void LabelControl::SetOpaque(bool on) { blnOpaque = on; update(); }
void LabelControl::SetCentred(bool on) { blnCentred = on; update(); }

void LabelControl::SetDesignFont(const QString& face, double points, bool bold) {
    strFace = face;
    blnBold = bold;
    SetFontSize(points);
}

void LabelControl::SetFontSize(double points) {
    dblFontSize = points;
    // Refit is not called here: a font that differs makes Qt send FontChange, and changeEvent
    // refits. The size is stored apart because the font itself holds rounded pixels.
    setFont(DesignFont(strFace, points, blnBold));
}

void LabelControl::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        Refit();
        update();
    }
    Control::changeEvent(e);
}

// A hidden label draws nothing, so its caption is measured only once it is shown: the verdict,
// hidden throughout play, then costs nothing until the first game is over.
void LabelControl::showEvent(QShowEvent* e) {
    // Qt already counts the widget as visible when this event arrives, so the isVisible test in
    // PixelGeometry passes.
    if (blnKeepOneLine) Replace();
    Control::showEvent(e);
}

void LabelControl::SetAutoSize(bool on) { blnAutoSize = on; Refit(); }
void LabelControl::SetKeepOneLine(bool on) { blnKeepOneLine = on; Refit(); }
void LabelControl::SetElided(bool on) {
    blnElided = on;
    Refit();
    update();
}

QString LabelControl::ShownText() const {
    const QString text = DrawnText();
    if (!blnElided) return text;
    // Measured in design pixels, as the caption is laid out.
    const int width = TwipsToPixels(Width());
    return fontMetrics().elidedText(QString(text).replace(u'\n', u' '), Qt::ElideRight, width);
}

QString LabelControl::DrawnText() const {
    QString text = strCaption;
    // Pairs go first: replacing single carriage returns first would turn each pair into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int LabelControl::TextFlags() const {
    return int(Qt::AlignTop) | int(blnCentred ? Qt::AlignHCenter : Qt::AlignLeft) | int(Qt::TextWordWrap);
}

void LabelControl::Refit() {
    // A name cut short is there whole in its tool tip.
    if (blnElided) setToolTip(ShownText() != DrawnText() ? DrawnText() : QString());
    if (blnAutoSize) {
        const QRect need = fontMetrics().boundingRect(QRect(0, 0, TwipsToPixels(Width()), 100000), TextFlags(), DrawnText());
        const int height = PixelsToTwips(std::max(1, need.height()));
        if (height != Height()) {
            SetHeight(height);
            return;
        }
    }
    Replace();
}

QRect LabelControl::PixelGeometry() const {
    QRect r = Control::PixelGeometry();
    if (blnKeepOneLine && isVisible() && !DrawnText().contains(u'\n')) {
        // The advance and its 2 pixels of slack are design pixels, so the map scales them before
        // they are compared with the placed width.
        const int need = DesignMapOf(parentWidget()).ToPixels(fontMetrics().horizontalAdvance(DrawnText()) + 2);
        if (need > r.width()) {
            const int grow = need - r.width();
            // An odd surplus goes to the right: 5 pixels too few move the left edge by 2 and the
            // right edge by 3.
            r.adjust(-grow / 2, 0, grow - grow / 2, 0);
        }
    }
    return r;
}

void LabelControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (blnOpaque) p.fillRect(rect(), ColourFromBgr(lngBackColor));
    p.setPen(ColourFromBgr(lngForeColor));
    // Scaled down, the caption is laid out in design pixels and drawn smaller: it wraps as designed.
    const QRectF box = DesignMapOf(parentWidget()).PaintInDesign(p, rect());
    const QString text = DrawnText();
    int flags = TextFlags();
    if (blnElided) {
        const QString shown = fontMetrics().elidedText(QString(text).replace(u'\n', u' '), Qt::ElideRight, int(box.width()));
        p.drawText(box, flags & ~int(Qt::TextWordWrap), shown);
        return;
    }
    if (blnKeepOneLine && !text.contains(u'\n') && fontMetrics().horizontalAdvance(text) + 2 >= box.width())
        flags &= ~int(Qt::TextWordWrap);
    p.drawText(box, flags, text);
}
