#include "sets/wordtile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

QFont WordFont(int pixelSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

// The white round the word: a twelfth of the tile, or a twenty-fourth for a word that could not
// otherwise be drawn at the reading size.
qreal Margin(int tileSize, bool narrow = false) { return tileSize / (narrow ? 24.0 : 12.0); }

// The places a word may be broken: between its letters (graphemes), never inside one.
std::vector<qsizetype> LetterBounds(const QString& word) {
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < word.size(); at = finder.toNextBoundary()) bounds.push_back(at);
    return bounds;
}

// A word too wide for a line, broken into the fewest pieces of about equal length that each fit;
// none when even a single letter is too wide.
QStringList BrokenWord(const QString& word, const QFontMetricsF& metrics, qreal width) {
    std::vector<qsizetype> bounds = LetterBounds(word);
    const qsizetype letters = qsizetype(bounds.size()) + 1;
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(word.size());
    for (qsizetype pieces = 2; pieces <= letters; ++pieces) {
        QStringList lines;
        bool fits = true;
        for (qsizetype p = 0; p < pieces && fits; ++p) {
            const qsizetype from = bounds[size_t(p * letters / pieces)];
            const qsizetype to = bounds[size_t((p + 1) * letters / pieces)];
            lines << word.mid(from, to - from);
            fits = metrics.horizontalAdvance(lines.back()) <= width;
        }
        if (fits) return lines;
    }
    return {};
}

// The lines at that size: words filled greedily, a word too long broken where `breakWords` allows;
// none when it cannot fit in `maxLines` lines within the room.
QStringList Lines(const QString& text, const QFontMetricsF& metrics, const QSizeF& room, int maxLines, bool breakWords) {
    QStringList lines;
    QString current;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = current.isEmpty() ? word : current + u' ' + word;
        if (metrics.horizontalAdvance(joined) <= room.width()) {
            current = joined;
            continue;
        }
        if (!current.isEmpty()) lines << std::exchange(current, QString());
        if (metrics.horizontalAdvance(word) <= room.width()) {
            current = word;
            continue;
        }
        const QStringList pieces = breakWords ? BrokenWord(word, metrics, room.width()) : QStringList();
        if (pieces.isEmpty()) return {};
        lines << pieces.mid(0, pieces.size() - 1);
        current = pieces.back();
    }
    if (!current.isEmpty()) lines << current;
    if (lines.isEmpty() || lines.size() > maxLines) return {};
    if (lines.size() * metrics.height() > room.height()) return {};
    return lines;
}

} // namespace

int WordTileReadingSize(int tileSize) { return std::max(6, tileSize / 6); }

WordTileLayout LayOutWordTile(const QString& word, int tileSize) {
    const QString text = word.simplified();
    // The largest size at which the words fit whole (a phrase wrapped at its spaces), as long as
    // that is the reading size or more; else the largest at which they fit in at most three lines
    // with long words broken, with a narrower margin when that is what keeps them at the reading
    // size; below it only when nothing fits above it, in as many lines as it takes.
    const int reading = WordTileReadingSize(tileSize);
    struct Pass {
        bool breakWords, narrow;
    };
    for (const Pass pass : {Pass{false, false}, Pass{true, false}, Pass{true, true}}) {
        const qreal margin = Margin(tileSize, pass.narrow);
        const QSizeF room(tileSize - 2 * margin, tileSize - 2 * margin);
        for (int px = int(room.height()); px >= (pass.narrow ? 6 : reading); --px) {
            const QFontMetricsF metrics(WordFont(px));
            // Whole words wrap onto as many lines as they take; broken ones onto three at most.
            const int maxLines = pass.breakWords && px >= reading ? 3 : 1 << 20;
            const QStringList lines = Lines(text, metrics, room, maxLines, pass.breakWords);
            if (!lines.isEmpty()) return {px, lines, pass.narrow};
        }
    }
    return {6, {text}, true};
}

QImage DrawWordTile(const QString& word, int tileSize) {
    QImage tile(tileSize, tileSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::white);
    const WordTileLayout layout = LayOutWordTile(word, tileSize);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const QFont font = WordFont(layout.pixelSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal margin = Margin(tileSize, layout.narrow);
    const qreal width = tileSize - 2 * margin;
    const qreal height = layout.lines.size() * metrics.height();
    qreal top = (tileSize - height) / 2;
    for (const QString& line : layout.lines) {
        painter.drawText(QRectF(margin, top, width, metrics.height()), Qt::AlignCenter, line);
        top += metrics.height();
    }
    painter.end();
    return tile;
}
