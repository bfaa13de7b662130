#include "progress/progressreport.h"

#include "model/choices.h"
#include "services/progresscsv.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

// The page is laid out in pixels of this many to the inch, the screen's, so that the charts are laid
// out and drawn in the same measures.
constexpr int Dpi = 96;

QString SetCaption(const ImageSetKey& set) {
    const QByteArray key = set.first.toUtf8();
    const ChoiceRow* row = set.second ? nullptr : ImageSetByKey({key.constData(), size_t(key.size())});
    return row ? QString::fromLatin1(row->Caption) : set.first;
}

// A report's page being filled from the top: the painter, the page's size, and how far down it is.
class ReportPages {
public:
    ReportPages(QPdfWriter& pdf, QPainter& painter) : pdf(pdf), painter(painter) {
        area = pdf.pageLayout().paintRectPixels(Dpi).size();
    }
    void NewPage() {
        pdf.newPage();
        ++page;
        y = 0;
    }
    // Room for `height` more on this page, a new page otherwise.
    void Need(double height) {
        if (y > 0 && y + height > area.height()) NewPage();
    }
    // Text wrapped to the page's width.
    void Text(const QString& text, const QFont& font, double after) {
        painter.setFont(font);
        const QRectF box = painter.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, text);
        Need(box.height());
        painter.drawText(QRectF(0, y, area.width(), box.height()), Qt::TextWordWrap, text);
        y += box.height() + after;
    }
    QPdfWriter& pdf;
    QPainter& painter;
    QSize area;
    int page = 0;
    double y = 0;
};

// A chart drawn as the window draws it, into its place on the page.
void DrawChart(QPainter& painter, const QRectF& where, const QString& title, const std::vector<LevelChart>& levels,
               Measure measure, const DateRange& range, const std::vector<GameRecord>& shown) {
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    PlotDates(chart, levels, measure, range, shown);
    chart->setGeometry(QRectF(QPointF(0, 0), where.size()));
    chart->layout()->activate();
    scene.render(&painter, where, QRectF(QPointF(0, 0), where.size()));
}

// The table's columns: the record's own, as the window shows them; the player is in the heading.
constexpr int PlayerColumn = 1;

void DrawTable(ReportPages& pages, const QString& title, const std::vector<GameRecord>& games, const ReportStep& step,
               int done, int total, bool* stopped) {
    QPainter& painter = pages.painter;
    QFont font;  // the application's, whatever the text above it was written in
    font.setPointSizeF(8);
    QFont bold = font;
    bold.setBold(true);
    const QStringList header = ProgressRecord::CsvHeader();
    std::vector<QStringList> rows;
    rows.reserve(games.size());
    for (const auto& g : games) rows.push_back(ProgressRecord::CsvFields(g));
    const QFontMetricsF plain(font, &pages.pdf), heavy(bold, &pages.pdf);
    std::vector<double> widths(size_t(header.size()), 0.0);
    for (qsizetype c = 0; c < header.size(); ++c) widths[size_t(c)] = heavy.horizontalAdvance(header[c]);
    for (const auto& row : rows)
        for (qsizetype c = 0; c < row.size() && c < header.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], plain.horizontalAdvance(row[c]));
    widths[PlayerColumn] = 0;
    const double gap = 10;
    double across = 0;
    for (double w : widths) across += w > 0 ? w + gap : 0;
    // Narrowed alike where the page is too narrow for the longest names.
    const double squeeze = across > pages.area.width() ? pages.area.width() / across : 1.0;
    const double line = plain.height() * 1.35;
    const auto drawRow = [&](const QStringList& cells, const QFont& f) {
        painter.setFont(f);
        double x = 0;
        for (qsizetype c = 0; c < cells.size() && c < header.size(); ++c) {
            const double w = widths[size_t(c)];
            if (w <= 0) continue;
            const bool number = c >= 7 && c <= 10;
            painter.drawText(QRectF(x, pages.y, w * squeeze, line), (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             QFontMetricsF(f, &pages.pdf).elidedText(cells[c], Qt::ElideRight, w * squeeze));
            x += (w + gap) * squeeze;
        }
        pages.y += line;
    };
    const auto drawHeader = [&] {
        drawRow(header, bold);
        painter.drawLine(QPointF(0, pages.y), QPointF(pages.area.width(), pages.y));
    };
    pages.Need(3 * line);
    drawHeader();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (pages.y + line > pages.area.height()) {
            pages.NewPage();
            QFont small = font;
            small.setItalic(true);
            pages.Text(QStringLiteral("%1, continued").arg(title), small, 4);
            drawHeader();
            if (step && !step(done, total)) {
                *stopped = true;
                return;
            }
        }
        drawRow(rows[r], font);
    }
}

} // namespace

ReportLayout WriteReport(const QString& path, const std::vector<ReportSection>& sections, const DateChoice& choice,
                         const QDateTime& now, const ReportStep& step) {
    ReportLayout layout;
    // Written aside and put in place whole, so that a report stopped or failed leaves no half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        layout.error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return layout;
    }
    QPdfWriter pdf(&file);
    pdf.setResolution(Dpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("Twindle progress report"));
    pdf.setCreator(QStringLiteral("Twindle"));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        layout.error = QStringLiteral("%1 cannot be written.").arg(path);
        return layout;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPages pages(pdf, painter);
    const QSizeF page = pdf.pageLayout().fullRectPixels(Dpi).size();
    const QPointF margin = pdf.pageLayout().paintRectPixels(Dpi).topLeft();
    const DateRange range = Resolve(choice, now);
    const QLocale locale;
    QFont heading = painter.font();
    heading.setPointSizeF(16);
    heading.setBold(true);
    QFont text = painter.font();
    text.setPointSizeF(10);
    QFont summaryFont = text;
    summaryFont.setPointSizeF(11);
    const int total = int(sections.size());
    bool stopped = false;
    for (int s = 0; s < total && !stopped; ++s) {
        if (step && !step(s, total)) {
            stopped = true;
            break;
        }
        const ReportSection& section = sections[size_t(s)];
        if (s > 0) pages.NewPage();
        pages.Text(section.title, heading, 4);
        pages.Text(QStringLiteral("%1; made on %2")
                       .arg(RangeWords(choice, now), locale.toString(now.toLocalTime().date(), QLocale::ShortFormat)),
                   text, 10);
        pages.Text(DateSummary(section.title, section.games, choice, now).join(QLatin1Char('\n')), summaryFont, 12);
        const std::vector<GameRecord> shown = InRange(section.games, range);
        const auto levels = ChartLevels(shown);
        const double width = (pages.area.width() - 16) / 2.0;
        const double height = std::min(300.0, width * 0.62);
        pages.Need(height);
        const QRectF turns(0, pages.y, width, height), seconds(width + 16, pages.y, width, height);
        DrawChart(painter, turns, QStringLiteral("Tiles turned per pair"), levels, Measure::TurnsPerPair, range, shown);
        DrawChart(painter, seconds, QStringLiteral("Seconds"), levels, Measure::Seconds, range, shown);
        for (const QRectF& r : {turns, seconds}) {
            const QRectF onPage = r.translated(margin);
            layout.charts.push_back({pages.page, QRectF(onPage.x() / page.width(), onPage.y() / page.height(),
                                                        onPage.width() / page.width(), onPage.height() / page.height())});
        }
        pages.y += height + 4;
        QFont note = text;
        note.setPointSizeF(8);
        note.setItalic(true);
        pages.Text(QStringLiteral("Each dot is a game (past %1 games of a level, the mean of a few in a row); the line is the "
                                  "mean of the last %2 games, the dashes the trend over these dates.")
                       .arg(MostPoints)
                       .arg(RollingGames),
                   note, 10);
        if (shown.empty()) pages.Text(QStringLiteral("No games in these dates."), text, 0);
        else DrawTable(pages, section.title, shown, step, s, total, &stopped);
    }
    if (total == 0) pages.Text(QStringLiteral("No games recorded yet."), heading, 0);
    layout.pages = pages.page + 1;
    const bool drawn = painter.end();
    if (stopped) {
        file.cancelWriting();
        layout.error = StoppedReport;
        return layout;
    }
    if (!drawn || !file.commit()) layout.error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
    else if (step) step(total, total);
    return layout;
}

QByteArray EveryoneCsv(const std::vector<ReportSection>& sections, const DateChoice& choice, const QDateTime& now,
                       const QString& className) {
    const DateRange range = Resolve(choice, now);
    std::vector<GameRecord> rows;
    for (size_t s = 0; s < sections.size();) {
        // One child's sections together, newest first over all her sets.
        std::vector<GameRecord> child;
        const QString& player = sections[s].player;
        for (; s < sections.size() && sections[s].player == player; ++s) {
            const auto in = InRange(sections[s].games, range);
            child.insert(child.end(), in.begin(), in.end());
        }
        std::stable_sort(child.begin(), child.end(), [](const auto& a, const auto& b) { return a.ended > b.ended; });
        rows.insert(rows.end(), child.begin(), child.end());
    }
    return className.isEmpty() ? ProgressRecord::ToCsv(rows) : ClassCsv(rows, className);
}

namespace {

// The questions of one gathering, asked one after another as their answers come.
struct Gathering : std::enable_shared_from_this<Gathering> {
    Gathering(ProgressSource& source, QString className, QObject* context, ReportStep step,
              std::function<void(std::optional<std::vector<ReportSection>>)> done)
        : source(source), className(std::move(className)), context(context), step(std::move(step)), done(std::move(done)) {}

    void NextPlayer() {
        if (!context) return;
        if (step && !step(int(next), int(players.size()))) return done(std::nullopt);
        if (next == size_t(players.size())) return done(std::move(sections));
        const QString player = players[qsizetype(next)];
        auto self = shared_from_this();
        if (!className.isEmpty()) {
            source.Games(className, player, std::nullopt, context, [self, player](std::vector<GameRecord> games) {
                self->sections.push_back({player, QStringLiteral("%1, %2, All image sets").arg(self->className, player),
                                          std::move(games)});
                ++self->next;
                self->NextPlayer();
            });
            return;
        }
        source.ImageSets(className, player, context, [self](std::vector<ImageSetKey> found) {
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                const int byName = SetCaption(a).compare(SetCaption(b));
                return byName != 0 ? byName < 0 : a.second < b.second;
            });
            self->sets = std::move(found);
            self->nextSet = 0;
            self->NextSet();
        });
    }
    void NextSet() {
        if (!context) return;
        if (nextSet == sets.size()) {
            ++next;
            return NextPlayer();
        }
        const QString player = players[qsizetype(next)];
        const ImageSetKey set = sets[nextSet];
        auto self = shared_from_this();
        source.Games(className, player, set, context, [self, player, set](std::vector<GameRecord> games) {
            const QString name = set.second ? QStringLiteral("%1 (own set)").arg(set.first) : SetCaption(set);
            self->sections.push_back({player, QStringLiteral("%1, %2").arg(player, name), std::move(games)});
            ++self->nextSet;
            self->NextSet();
        });
    }

    ProgressSource& source;
    QString className;
    QPointer<QObject> context;
    ReportStep step;
    std::function<void(std::optional<std::vector<ReportSection>>)> done;
    QStringList players;
    size_t next = 0;
    std::vector<ImageSetKey> sets;
    size_t nextSet = 0;
    std::vector<ReportSection> sections;
};

} // namespace

void GatherEveryone(ProgressSource& source, const QString& className, QObject* context, ReportStep step,
                    std::function<void(std::optional<std::vector<ReportSection>>)> done) {
    auto gathering = std::make_shared<Gathering>(source, className, context, std::move(step), std::move(done));
    source.Players(className, context, [gathering](QStringList players) {
        gathering->players = std::move(players);
        gathering->NextPlayer();
    });
}
