#include "arena/controls/focusring.h"

#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ringFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    parent->installEventFilter(this);
}

// The ring covers its parent whole, so that it can be drawn round any control: a parent made larger
// after the ring was placed would otherwise cut off the ring round a control beyond its old size.
bool FocusRing::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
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

namespace {

// WCAG's relative luminance of a colour.
double Luminance(QRgb c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// Above this luminance black stands out more than white, below it white does.
const double EvenLuminance = std::sqrt(0.05 * 1.05) - 0.05;

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void FocusRing::paintEvent(QPaintEvent* e) {
    if (!target || !target->isVisible()) return;
    const QRect r = RingRect();
    if (r.isEmpty()) return;
    QPainter p(this);
    // The ring is the topmost control: what lies under it, and beside it, has just been drawn into
    // the picture being painted, and is read back from there, a pixel round the ring included.
    const QRect ringOnDevice = p.deviceTransform().mapRect(QRectF(r)).toAlignedRect();
    QImage under;
    QRect read;
    if (QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr) {
        const QRect all(0, 0, device->width() * device->devicePixelRatio(), device->height() * device->devicePixelRatio());
        read = ringOnDevice.adjusted(-1, -1, 1, 1).intersected(all);
        if (device->devType() == QInternal::Image) under = static_cast<QImage*>(device)->copy(read);
        else if (device->devType() == QInternal::Pixmap) under = static_cast<QPixmap*>(device)->toImage().copy(read);
    }
    if (under.isNull() || under.size() != read.size()) {
        // Nothing to read back: a black band outside, a white one inside.
        p.fillRect(r, Qt::black);
        p.fillRect(r.adjusted(Band, Band, -Band, -Band), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r.adjusted(2 * Band, 2 * Band, -2 * Band, -2 * Band), Qt::transparent);
        return;
    }
    // Outside the part being painted the picture still holds the ring of the last paint.
    if (!e->region().contains(r.intersected(rect())))
        QMetaObject::invokeMethod(this, [this] { update(RingRect()); }, Qt::QueuedConnection);
    under = under.convertToFormat(QImage::Format_RGB32);
    const double scale = ringOnDevice.width() / std::max(1.0, double(r.width()));
    const int band = std::max(1, static_cast<int>(std::lround(2 * Band * scale)));
    const QRect ring = ringOnDevice.translated(-read.topLeft());
    const auto covered = [&](int x, int y) { return under.rect().contains(x, y) ? under.pixel(x, y) : qRgb(0, 0, 0); };
    const auto against = [](QRgb c) { return Luminance(c) > EvenLuminance ? qRgb(0, 0, 0) : qRgb(255, 255, 255); };
    QImage drawn(ringOnDevice.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Each pixel stands out from the one it covers.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int edge = std::min({x, drawn.width() - 1 - x, y, drawn.height() - 1 - y});
            if (edge < band) drawn.setPixel(x, y, against(covered(x + ring.left(), y + ring.top())));
        }
    // Where a cross-section of the ring came out all one colour, and that colour does not stand
    // out from the pixel just beside the ring, its end pixel there takes the other colour, so that
    // the ring's edge shows against whatever borders it; the rest still stands out from what it covers.
    const struct Side {
        QPoint Start, Along, Inwards;
        int Length;
    } sides[] = {
        {{0, 0}, {1, 0}, {0, 1}, drawn.width()},
        {{0, drawn.height() - 1}, {1, 0}, {0, -1}, drawn.width()},
        {{0, 0}, {0, 1}, {1, 0}, drawn.height()},
        {{drawn.width() - 1, 0}, {0, 1}, {-1, 0}, drawn.height()},
    };
    for (const Side& side : sides) {
        for (int i = band; i < side.Length - band; ++i) {
            const QPoint outer = side.Start + side.Along * i, inner = outer + side.Inwards * (band - 1);
            const QRgb colour = drawn.pixel(outer);
            bool uniform = true;
            for (int d = 1; d < band && uniform; ++d) uniform = drawn.pixel(outer + side.Inwards * d) == colour;
            if (!uniform) continue;
            const QRgb other = colour == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            const QPoint out = outer - side.Inwards + ring.topLeft(), in = inner + side.Inwards + ring.topLeft();
            if (under.rect().contains(out) && Contrast(colour, under.pixel(out)) < 3.0) drawn.setPixel(outer, other);
            if (Contrast(colour, covered(in.x(), in.y())) < 3.0) drawn.setPixel(inner, other);
        }
    }
    drawn.setDevicePixelRatio(scale);
    p.drawImage(QPointF(r.topLeft()), drawn);
}
