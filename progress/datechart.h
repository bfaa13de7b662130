#pragma once

#include "services/progressrecord.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QObject>

#include <optional>
#include <vector>

class QChart;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QWidget;

// The dates the Progress window charts: a span a parent picks by name, or two days of her own.
enum class DateSpan { LastWeek, LastMonth, ThisTerm, All, Between };

struct DateChoice {
    DateSpan span = DateSpan::All;
    QDate from{}, to{};  // Between: the first and the last day shown, both included
    bool operator==(const DateChoice&) const = default;
};

// The times a choice covers, from included, to excluded, in the player's local time; no `from`
// for every game.
struct DateRange {
    QDateTime from, to;
    bool Holds(const QDateTime& t) const { return (!from.isValid() || t >= from) && t < to; }
    // The period of the same length just before: what the summary compares with (none for every game).
    std::optional<DateRange> Before() const;
};

// A term starts on 1 September, 1 January or 1 April, whichever came last.
QDate TermStart(QDate day);
// The last week and month end with today; a term runs from its start until today.
DateRange Resolve(const DateChoice& choice, const QDateTime& now);

// The games of a range, in the order given.
std::vector<GameRecord> InRange(const std::vector<GameRecord>& games, const DateRange& range);

// How many games the rolling mean takes: each game and those just before it.
constexpr int RollingGames = 5;

// One measure of one level over the range: a point per game at its end (milliseconds since the
// epoch, as the date axis reads them), the rolling mean of the last RollingGames games, and the
// least-squares line over the range, drawn from its first game to its last.
struct ChartLine {
    QList<QPointF> games, mean, trend;
};
struct LevelChart {
    int level = 1;
    ChartLine turns, seconds;
};
// The most points a level's games and mean are drawn with: past that, each point is the mean of a
// few games in a row (the mean line every few games), so that a year of games draws as fast as a
// week; the trend is still taken over every game.
constexpr int MostPoints = 200;
// One chart of each level played, from games newest first; games without a pair have no point of
// tiles per pair.
std::vector<LevelChart> ChartLevels(const std::vector<GameRecord>& newestFirst);
QList<QPointF> RollingMean(const QList<QPointF>& points, int games);
QList<QPointF> TrendLine(const QList<QPointF>& points);

// Draws one measure of every level over the range's dates (its first to its last game for every
// game), with the best possible as a dashed line where there is one.
enum class Measure { TurnsPerPair, Seconds };
void PlotDates(QChart* chart, const std::vector<LevelChart>& levels, Measure measure, const DateRange& range,
               const std::vector<GameRecord>& shown);

// A parent's summary, one line per level with games in the range: "Alphabet, Level One: 14 games
// this month, about 3.1 tiles per pair, down from 3.8 last month". `games` is every game of what
// is shown, newest first, so that the period before the range is compared; `whose` comes first.
QStringList DateSummary(const QString& whose, const std::vector<GameRecord>& games, const DateChoice& choice,
                        const QDateTime& now);
QString LevelTitle(int level);

// The date range chooser: the last week, the last month, this term, every game, or from one day to
// another (two date fields shown for that one). Its fields are the window's own, so that the label
// of their row names them for a screen reader; Row() lays them out.
class DateRangeChooser : public QObject {
    Q_OBJECT
public:
    explicit DateRangeChooser(QWidget* window);
    QHBoxLayout* Row() const { return row; }
    DateChoice Choice() const;
    void SetChoice(const DateChoice& choice);
    // The words of the chosen range, for a report's heading.
    QString Words(const QDateTime& now) const;
    QComboBox* Spans() const { return spans; }
signals:
    void changed();

private:
    QHBoxLayout* row;
    QComboBox* spans;
    QDateEdit* from;
    QDateEdit* to;
};

// The range in words, as a report's heading gives it: "Games of the last month, 14/12/2026 to
// 13/01/2027", "All games", dates as the player's language writes them.
QString RangeWords(const DateChoice& choice, const QDateTime& now);
