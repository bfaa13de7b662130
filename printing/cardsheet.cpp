#include "printing/cardsheet.h"

#include "assets/catalogue.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;
constexpr double CuttingLineMm = 0.3;

double PixelsOfMm(const QPaintDevice& device, double mm) { return mm / MmPerInch * device.logicalDpiX(); }

// The largest bold text that fits the box whole, wrapped at spaces, as the board draws a word card.
void DrawFittedText(QPainter& painter, const QRectF& box, const QString& text) {
    const int flags = int(Qt::AlignCenter) | int(Qt::TextWordWrap);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    int low = 4, high = std::max(low, int(box.height()));
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        font.setPixelSize(mid);
        painter.setFont(font);
        const QRectF needed = painter.boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            low = mid;
        else
            high = mid - 1;
    }
    font.setPixelSize(low);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, flags, text);
}

void DrawPicture(QPainter& painter, const QRectF& box, const QImage& picture) {
    if (picture.isNull()) return;
    const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
    painter.drawImage(target, picture);
}

// The picture of the card last drawn, kept for its mate.
struct LastPicture {
    QString Source;
    QImage Picture;
};

void DrawCard(QPainter& painter, const QRectF& box, const PrintedCard& card, LastPicture& last) {
    switch (card.Face) {
    case PrintedCard::Kind::Picture:
        if (card.Source.isEmpty() || card.Source != last.Source) {
            last.Picture = card.Picture ? card.Picture(int(std::ceil(box.width()))) : QImage();
            last.Source = card.Source;
        }
        DrawPicture(painter, box, last.Picture);
        break;
    case PrintedCard::Kind::Word: DrawFittedText(painter, box, card.Text); break;
    case PrintedCard::Kind::Sound: {
        // The mark above, the name below it: a child who cannot read still sees it is a sound.
        const double mark = box.height() * 0.4;
        DrawSpeakerMark(painter, QRectF(box.center().x() - mark / 2, box.top(), mark, mark));
        DrawFittedText(painter, QRectF(box.left(), box.top() + mark * 1.1, box.width(), box.height() - mark * 1.1), card.Text);
        break;
    }
    }
}

void DrawCuttingLines(QPainter& painter, const SheetLayout& layout, int count, bool back) {
    painter.save();
    QPen pen(QColor(90, 90, 90));
    pen.setWidthF(PixelsOfMm(*painter.device(), CuttingLineMm));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int place = 0; place < count; ++place) painter.drawRect(layout.Cell(place, back));
    painter.restore();
}

} // namespace

QRectF SheetLayout::Cell(int place, bool back) const {
    const int row = place / std::max(1, Columns);
    int column = place % std::max(1, Columns);
    if (back) column = Columns - 1 - column;
    return {Origin.x() + column * CellPixels, Origin.y() + row * CellPixels, CellPixels, CellPixels};
}

QRectF SheetLayout::Inside(const QRectF& cell) const {
    const double pad = cell.width() * 0.07;
    return cell.adjusted(pad, pad, -pad, -pad);
}

SheetLayout LayOutSheet(const QPagedPaintDevice& device, int cardCm) {
    SheetLayout layout;
    layout.CellPixels = PixelsOfMm(device, cardCm * 10.0);
    if (layout.CellPixels <= 0) return layout;
    // A hair of slack, so that rounding of the page's pixels never loses a column that fits.
    layout.Columns = int(std::floor(device.width() / layout.CellPixels + 1e-3));
    layout.Rows = int(std::floor(device.height() / layout.CellPixels + 1e-3));
    layout.Origin = QPointF((device.width() - layout.Columns * layout.CellPixels) / 2,
                            (device.height() - layout.Rows * layout.CellPixels) / 2);
    return layout;
}

void DrawSpeakerMark(QPainter& painter, const QRectF& box) {
    const double s = std::min(box.width(), box.height());
    const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
    auto at = [&](double x, double y) { return o + QPointF(x * s, y * s); };
    QPainterPath speaker;
    speaker.moveTo(at(0.08, 0.36));
    speaker.lineTo(at(0.28, 0.36));
    speaker.lineTo(at(0.52, 0.12));
    speaker.lineTo(at(0.52, 0.88));
    speaker.lineTo(at(0.28, 0.64));
    speaker.lineTo(at(0.08, 0.64));
    speaker.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(speaker);
    // Two waves going out from the cone.
    QPen wave(Qt::black);
    wave.setWidthF(s * 0.07);
    wave.setCapStyle(Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    for (const double r : {0.18, 0.34}) {
        const QRectF arc(at(0.52 - r, 0.5 - r), QSizeF(2 * r * s, 2 * r * s));
        painter.drawArc(arc, -45 * 16, 90 * 16);
    }
    painter.restore();
}

PrintOutcome PaintCardSheets(QPagedPaintDevice& device, const std::vector<PrintedCard>& cards,
                             const CardSheetChoices& choices, const std::function<bool(int, int)>& progress,
                             const std::function<void()>& abortJob) {
    const SheetLayout layout = LayOutSheet(device, choices.CardCm);
    if (layout.PerPage() == 0 || cards.empty()) return PrintOutcome::Failed;
    QPainter painter;
    if (!painter.begin(&device)) return PrintOutcome::Failed;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QImage back = choices.Backs ? LoadAssetPicture(QStringLiteral("InPlay")) : QImage();
    const int total = int(cards.size());
    const int pages = layout.Pages(total);
    int done = 0;
    LastPicture last;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        const int first = page * layout.PerPage();
        const int count = std::min(layout.PerPage(), total - first);
        for (int place = 0; place < count; ++place) {
            DrawCard(painter, layout.Inside(layout.Cell(place)), cards[size_t(first + place)], last);
            if (progress && !progress(++done, total)) {
                if (abortJob) abortJob();
                painter.end();
                return PrintOutcome::Cancelled;
            }
        }
        DrawCuttingLines(painter, layout, count, false);
        if (!choices.Backs) continue;
        device.newPage();
        for (int place = 0; place < count; ++place) painter.drawImage(layout.Cell(place, true), back);
        DrawCuttingLines(painter, layout, count, true);
    }
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

namespace {

void SetUpPdf(QPdfWriter& writer) {
    writer.setResolution(PdfDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm), QPageLayout::Millimeter));
}

} // namespace

SheetLayout PdfSheetLayout(int cardCm) {
    QBuffer nowhere;
    QPdfWriter page(&nowhere);
    SetUpPdf(page);
    return LayOutSheet(page, cardCm);
}

PrintOutcome PrintCardsToPdf(const QString& path, const QString& title, const std::vector<PrintedCard>& cards,
                             const CardSheetChoices& choices, const std::function<bool(int, int)>& progress) {
    PrintOutcome outcome;
    {
        QPdfWriter writer(path);
        SetUpPdf(writer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Twindle"));
        outcome = PaintCardSheets(writer, cards, choices, progress);
    }
    if (outcome != PrintOutcome::Printed) QFile::remove(path);
    return outcome;
}
