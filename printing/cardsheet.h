#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// One card as it is printed: a picture, a word, or a sound card shown as its spoken name with a
// speaker mark. Both cards of a pair follow each other.
struct PrintedCard {
    enum class Kind { Picture, Word, Sound };
    Kind Face = Kind::Picture;
    QString Text; // the word, or the sound's spoken name
    // The picture, decoded no larger than that many pixels across (a photo is never decoded whole).
    std::function<QImage(int pixels)> Picture;
    // What the picture is read from: the two cards of a pair that show one picture decode it once,
    // and the PDF holds it once.
    QString Source;
};

// The resolution the PDF is written at, and its page margins.
inline constexpr int PdfDotsPerInch = 300;
inline constexpr double PageMarginMm = 10.0;

// The card sizes a teacher may print, in centimetres.
inline constexpr int PrintedCardSizes[] = {4, 5, 6};

struct CardSheetChoices {
    int CardCm = 5;
    bool Backs = false; // a page of the tiles' back after each page of cards, mirrored for two-sided printing
};

// Where the cards of one page stand: a grid of square cells centred on the printable area, in the
// device's pixels, each cell bounded by cutting lines.
struct SheetLayout {
    int Columns = 0;
    int Rows = 0;
    double CellPixels = 0;
    QPointF Origin; // the top left corner of the grid
    int PerPage() const { return Columns * Rows; }
    int Pages(int cards) const { return PerPage() > 0 ? (cards + PerPage() - 1) / PerPage() : 0; }
    // The cell of the card at that place on its page; on a page of backs, mirrored left to right.
    QRectF Cell(int place, bool back = false) const;
    // The part of a cell a card's face is drawn in, clear of the cutting lines.
    QRectF Inside(const QRectF& cell) const;
};
SheetLayout LayOutSheet(const QPagedPaintDevice& device, int cardCm);
// The layout on a page of the PDF: A4 at PdfDotsPerInch, inside PageMarginMm.
SheetLayout PdfSheetLayout(int cardCm);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Paints the cards on the device, page by page (and each page's backs when chosen). progress is
// told after each card how many of how many are done, and stops the printing when it answers false,
// after `abortJob` (a printer's job is ended so).
PrintOutcome PaintCardSheets(QPagedPaintDevice& device, const std::vector<PrintedCard>& cards,
                             const CardSheetChoices& choices, const std::function<bool(int done, int total)>& progress,
                             const std::function<void()>& abortJob = {});

// The same into a PDF file of A4 pages at 300 dots per inch; a file stopped half-way is removed.
PrintOutcome PrintCardsToPdf(const QString& path, const QString& title, const std::vector<PrintedCard>& cards,
                             const CardSheetChoices& choices, const std::function<bool(int done, int total)>& progress);

// A speaker with two sound waves, filled, in a box of that size: the mark of a sound card.
void DrawSpeakerMark(QPainter& painter, const QRectF& box);
