#include "progress/datechart.h"

#include "model/choices.h"

#include <QBoxLayout>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

std::optional<DateRange> DateRange::Before() const {
    if (!from.isValid()) return std::nullopt;
    const qint64 length = from.msecsTo(to);
    return DateRange{from.addMSecs(-length), from};
}

QDate TermStart(QDate day) {
    const int y = day.year();
    if (day.month() >= 9) return QDate(y, 9, 1);
    if (day.month() >= 4) return QDate(y, 4, 1);
    return QDate(y, 1, 1);
}

DateRange Resolve(const DateChoice& choice, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    const QDateTime tomorrow(today.addDays(1), QTime(0, 0));
    switch (choice.span) {
    case DateSpan::LastWeek: return {tomorrow.addDays(-7), tomorrow};
    case DateSpan::LastMonth: return {QDateTime(today.addMonths(-1).addDays(1), QTime(0, 0)), tomorrow};
    case DateSpan::ThisTerm: return {QDateTime(TermStart(today), QTime(0, 0)), tomorrow};
    case DateSpan::All: return {QDateTime(), QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2)};
    case DateSpan::Between: {
        const QDate first = std::min(choice.from, choice.to), last = std::max(choice.from, choice.to);
        return {QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))};
    }
    }
    return {};
}

std::vector<GameRecord> InRange(const std::vector<GameRecord>& games, const DateRange& range) {
    std::vector<GameRecord> in;
    for (const auto& g : games)
        if (range.Holds(g.ended)) in.push_back(g);
    return in;
}

QString LevelTitle(int level) {
    const ChoiceRow* row = level >= INT16_MIN && level <= INT16_MAX ? LevelChoice(int16_t(level)) : nullptr;
    return row ? QString::fromLatin1(row->Spoken) : QStringLiteral("Level %1").arg(level);
}

QList<QPointF> RollingMean(const QList<QPointF>& points, int games) {
    QList<QPointF> mean;
    mean.reserve(points.size());
    double sum = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        sum += points[i].y();
        if (i >= games) sum -= points[i - games].y();
        mean.append({points[i].x(), sum / double(std::min<qsizetype>(i + 1, games))});
    }
    return mean;
}

QList<QPointF> TrendLine(const QList<QPointF>& points) {
    if (points.size() < 2) return {};
    // Least squares about the first point's time, so that milliseconds since the epoch keep their precision.
    const double x0 = points.front().x();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : points) {
        const double x = p.x() - x0;
        sx += x;
        sy += p.y();
        sxx += x * x;
        sxy += x * p.y();
    }
    const double n = double(points.size());
    const double spread = n * sxx - sx * sx;
    if (spread <= 0) return {};  // every game at one moment: no direction to draw
    const double slope = (n * sxy - sx * sy) / spread;
    const double at0 = (sy - slope * sx) / n;
    const double first = 0, last = points.back().x() - x0;
    return {{x0 + first, at0 + slope * first}, {x0 + last, at0 + slope * last}};
}

namespace {

std::optional<double> TurnsOf(const GameRecord& g) {
    return g.pairs > 0 ? std::optional<double>(double(g.tilesTurned) / g.pairs) : std::nullopt;
}

ChartLine LineOf(QList<QPointF> games) {
    ChartLine line;
    line.mean = RollingMean(games, RollingGames);
    line.trend = TrendLine(games);
    const qsizetype n = games.size();
    if (n <= MostPoints) {
        line.games = std::move(games);
        return line;
    }
    const qsizetype each = (n + MostPoints - 1) / MostPoints;
    QList<QPointF> points, mean;
    for (qsizetype i = 0; i < n; i += each) {
        const qsizetype end = std::min(n, i + each);
        QPointF sum;
        for (qsizetype j = i; j < end; ++j) sum += games[j];
        points.append(sum / double(end - i));
        mean.append(line.mean[end - 1]);
    }
    line.games = std::move(points);
    line.mean = std::move(mean);
    return line;
}

// One colour a level, on its points, its mean and its trend alike.
QColor LevelColour(int level) {
    static const QColor colours[] = {QColor(0x1f, 0x6f, 0xb4), QColor(0xd9, 0x5f, 0x0e), QColor(0x7b, 0x3f, 0xa0)};
    return colours[size_t(std::clamp(level, 1, 3) - 1)];
}

void HideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (auto* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

// The tiles turned over the pairs cleared, of the games that cleared one.
std::optional<double> TilesPerPair(const std::vector<const GameRecord*>& games) {
    double tiles = 0, pairs = 0;
    for (const auto* g : games)
        if (g->pairs > 0) {
            tiles += g->tilesTurned;
            pairs += g->pairs;
        }
    return pairs > 0 ? std::optional<double>(tiles / pairs) : std::nullopt;
}

std::map<int, std::vector<const GameRecord*>> PerLevel(const std::vector<GameRecord>& games) {
    std::map<int, std::vector<const GameRecord*>> levels;
    for (const auto& g : games) levels[g.level].push_back(&g);
    return levels;
}

// What the summary says of the range and of the period before it.
struct SpanWords {
    QString during, before;
};

SpanWords WordsOf(const DateChoice& choice, const QDateTime& now) {
    switch (choice.span) {
    case DateSpan::LastWeek: return {QStringLiteral("this week"), QStringLiteral("last week")};
    case DateSpan::LastMonth: return {QStringLiteral("this month"), QStringLiteral("last month")};
    case DateSpan::ThisTerm: return {QStringLiteral("this term"), QStringLiteral("before the term")};
    case DateSpan::All: return {QStringLiteral("in all"), QString()};
    case DateSpan::Between: {
        const DateRange range = Resolve(choice, now);
        const QLocale locale;
        const qint64 days = range.from.date().daysTo(range.to.date());
        return {QStringLiteral("from %1 to %2")
                    .arg(locale.toString(range.from.date(), QLocale::ShortFormat),
                         locale.toString(range.to.date().addDays(-1), QLocale::ShortFormat)),
                days == 1 ? QStringLiteral("the day before")
                          : QStringLiteral("in the %1 days before").arg(locale.toString(days))};
    }
    }
    return {};
}

} // namespace

std::vector<LevelChart> ChartLevels(const std::vector<GameRecord>& newestFirst) {
    std::map<int, std::pair<QList<QPointF>, QList<QPointF>>> points;
    for (auto g = newestFirst.rbegin(); g != newestFirst.rend(); ++g) {
        auto& [turns, seconds] = points[g->level];
        const double at = double(g->ended.toMSecsSinceEpoch());
        if (const auto t = TurnsOf(*g)) turns.append({at, *t});
        seconds.append({at, double(g->seconds)});
    }
    std::vector<LevelChart> levels;
    for (auto& [level, lines] : points) levels.push_back({level, LineOf(std::move(lines.first)), LineOf(std::move(lines.second))});
    return levels;
}

void PlotDates(QChart* chart, const std::vector<LevelChart>& levels, Measure measure, const DateRange& range,
               const std::vector<GameRecord>& shown) {
    chart->removeAllSeries();
    for (auto* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const bool turns = measure == Measure::TurnsPerPair;
    // Every game: from the first game's day to the last one's; a range: its own days.
    QDateTime from = range.from, to = range.to;
    if (!from.isValid()) {
        QDate first = QDate::currentDate(), last = first;
        if (!shown.empty()) {
            first = shown.back().ended.toLocalTime().date();
            last = shown.front().ended.toLocalTime().date();
        }
        from = QDateTime(first, QTime(0, 0));
        to = QDateTime(last.addDays(1), QTime(0, 0));
    }
    const QLocale locale;
    auto* x = new QDateTimeAxis;
    const qint64 days = std::max<qint64>(1, from.date().daysTo(to.date()));
    // A few days are labelled with the hour too, so that no two labels read the same, without the
    // year, so that each label fits under a chart of the window's narrowest.
    x->setFormat(days <= 3 ? QStringLiteral("d MMM HH:mm") : locale.dateFormat(QLocale::ShortFormat));
    // Five labels at most, so that dates written in full fit a chart of the window's narrowest.
    x->setTickCount(days <= 3 ? 3 : int(std::min<qint64>(days + 1, 5)));
    x->setTitleText(QStringLiteral("Date"));
    x->setRange(from, to);
    auto* y = new QValueAxis;
    y->setTitleText(turns ? QStringLiteral("Tiles per pair") : QStringLiteral("Seconds"));
    y->setLabelFormat(turns ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const std::optional<double> best = turns ? std::optional<double>(2.0) : std::nullopt;
    double top = best.value_or(0.0);
    const auto add = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    for (const LevelChart& level : levels) {
        const ChartLine& line = turns ? level.turns : level.seconds;
        const QColor colour = LevelColour(level.level);
        auto* games = new QScatterSeries;
        games->setName(LevelTitle(level.level));
        games->setMarkerSize(6);
        QColor light = colour;
        light.setAlpha(120);
        games->setColor(light);
        games->setBorderColor(light);
        games->replace(line.games);
        for (const QPointF& p : line.games) top = std::max(top, p.y());
        add(games);

        auto* mean = new QLineSeries;
        mean->setName(LevelTitle(level.level) + QStringLiteral(", mean of the last %1 games").arg(RollingGames));
        mean->setPen(QPen(colour, 2));
        mean->replace(line.mean);
        add(mean);
        HideFromLegend(chart, mean);

        auto* trend = new QLineSeries;
        trend->setName(LevelTitle(level.level) + QStringLiteral(", trend"));
        QPen dashed(colour, 2);
        dashed.setStyle(Qt::DashLine);
        trend->setPen(dashed);
        trend->replace(line.trend);
        add(trend);
        HideFromLegend(chart, trend);
    }
    if (best) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("Best: one turn per pair"));
        QPen pen(Qt::darkGreen);
        pen.setStyle(Qt::DotLine);
        pen.setWidth(2);
        line->setPen(pen);
        line->append(double(from.toMSecsSinceEpoch()), *best);
        line->append(double(to.toMSecsSinceEpoch()), *best);
        add(line);
    }
    // Without games the seconds still read as a scale of whole seconds.
    y->setRange(0, top > 0 ? top * 1.1 : 10.0);
    y->applyNiceNumbers();
    // Whole seconds are labelled by whole steps, so that no two labels read the same.
    if (!turns && (y->max() - y->min()) / (y->tickCount() - 1) < 1.0) {
        y->setRange(0, 5);
        y->setTickCount(6);
    }
}

QStringList DateSummary(const QString& whose, const std::vector<GameRecord>& games, const DateChoice& choice,
                        const QDateTime& now) {
    if (games.empty()) return {QStringLiteral("No games recorded yet.")};
    const DateRange range = Resolve(choice, now);
    const SpanWords words = WordsOf(choice, now);
    const std::vector<GameRecord> in = InRange(games, range);
    std::vector<GameRecord> before;
    if (const auto earlier = range.Before()) before = InRange(games, *earlier);
    const auto beforeByLevel = PerLevel(before);
    const QLocale locale;
    QStringList lines;
    for (const auto& [level, played] : PerLevel(in)) {
        const int n = int(played.size());
        QString line = QStringLiteral("%1, %2: %3 %4 %5")
                           .arg(whose, LevelTitle(level), locale.toString(n),
                                n == 1 ? QStringLiteral("game") : QStringLiteral("games"), words.during);
        if (const auto now = TilesPerPair(played)) {
            const QString shown = locale.toString(*now, 'f', 1);
            line += QStringLiteral(", about %1 tiles per pair").arg(shown);
            const auto was = beforeByLevel.find(level);
            if (const auto then = was != beforeByLevel.end() ? TilesPerPair(was->second) : std::nullopt) {
                // Compared as the parent reads them, to one decimal.
                const QString earlier = locale.toString(*then, 'f', 1);
                if (earlier == shown) line += QStringLiteral(", about the same as %1").arg(words.before);
                else
                    line += QStringLiteral(", %1 from %2 %3")
                                .arg(*now < *then ? QStringLiteral("down") : QStringLiteral("up"), earlier, words.before);
            }
        }
        lines << line;
    }
    if (lines.isEmpty()) lines << QStringLiteral("No games %1.").arg(words.during);
    return lines;
}

QString RangeWords(const DateChoice& choice, const QDateTime& now) {
    if (choice.span == DateSpan::All) return QStringLiteral("All games");
    const DateRange range = Resolve(choice, now);
    const QLocale locale;
    const QString days = QStringLiteral("%1 to %2").arg(locale.toString(range.from.date(), QLocale::ShortFormat),
                                                        locale.toString(range.to.date().addDays(-1), QLocale::ShortFormat));
    switch (choice.span) {
    case DateSpan::LastWeek: return QStringLiteral("Games of the last week, ") + days;
    case DateSpan::LastMonth: return QStringLiteral("Games of the last month, ") + days;
    case DateSpan::ThisTerm: return QStringLiteral("Games of this term, ") + days;
    default: return QStringLiteral("Games from ") + days;
    }
}

namespace {

// The chooser's entries, in the order shown.
struct SpanRow {
    DateSpan span;
    const char* caption;
};
constexpr SpanRow SpanRows[] = {{DateSpan::LastWeek, "The last week"},
                                {DateSpan::LastMonth, "The last month"},
                                {DateSpan::ThisTerm, "This term"},
                                {DateSpan::All, "All games"},
                                {DateSpan::Between, "From\u2026 to\u2026"}};

} // namespace

DateRangeChooser::DateRangeChooser(QWidget* window) : QObject(window) {
    row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    spans = new QComboBox(window);
    spans->setAccessibleName(QStringLiteral("Dates"));
    for (const SpanRow& r : SpanRows) spans->addItem(QString::fromUtf8(r.caption), int(r.span));
    from = new QDateEdit(QDate::currentDate().addMonths(-1), window);
    to = new QDateEdit(QDate::currentDate(), window);
    for (QDateEdit* edit : {from, to}) {
        edit->setCalendarPopup(true);
        edit->setVisible(false);
        connect(edit, &QDateEdit::dateChanged, this, &DateRangeChooser::changed);
    }
    from->setAccessibleName(QStringLiteral("From"));
    to->setAccessibleName(QStringLiteral("To"));
    row->addWidget(spans);
    row->addWidget(from);
    row->addWidget(to);
    row->addStretch(1);
    spans->setCurrentIndex(int(DateSpan::All));
    connect(spans, &QComboBox::currentIndexChanged, this, [this] {
        const bool between = Choice().span == DateSpan::Between;
        from->setVisible(between);
        to->setVisible(between);
        emit changed();
    });
}

DateChoice DateRangeChooser::Choice() const {
    return {DateSpan(spans->currentData().toInt()), from->date(), to->date()};
}

void DateRangeChooser::SetChoice(const DateChoice& choice) {
    {
        const QSignalBlocker a(from), b(to);
        from->setDate(choice.from);
        to->setDate(choice.to);
    }
    const int at = spans->findData(int(choice.span));
    if (at == spans->currentIndex()) emit changed();
    else spans->setCurrentIndex(at);
}

QString DateRangeChooser::Words(const QDateTime& now) const { return RangeWords(Choice(), now); }
