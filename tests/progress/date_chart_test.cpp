// The Progress window's dates without the window: the ranges a parent picks, the rolling mean and
// the trend drawn over them, and the summary's words.
#include "progress/datechart.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A Wednesday afternoon in the spring term.
const QDateTime Now(QDate(2027, 1, 13), QTime(15, 0));

QDateTime Midnight(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

TEST(DateRanges, EachChoiceCoversTheDaysItNames) {
    struct Case {
        const char* what;
        DateChoice choice;
        QDateTime from, to;
    };
    const Case cases[] = {
        {"the last week: today and the six days before", {DateSpan::LastWeek}, Midnight(2027, 1, 7), Midnight(2027, 1, 14)},
        {"the last month: from the day after this date last month", {DateSpan::LastMonth}, Midnight(2026, 12, 14),
         Midnight(2027, 1, 14)},
        {"this term: from the first of January", {DateSpan::ThisTerm}, Midnight(2027, 1, 1), Midnight(2027, 1, 14)},
        {"from one day to another, both days included", {DateSpan::Between, QDate(2026, 12, 1), QDate(2026, 12, 31)},
         Midnight(2026, 12, 1), Midnight(2027, 1, 1)},
        {"the two days given the wrong way round", {DateSpan::Between, QDate(2026, 12, 31), QDate(2026, 12, 1)},
         Midnight(2026, 12, 1), Midnight(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DateRange range = Resolve(c.choice, Now);
        EXPECT_EQ(range.from, c.from);
        EXPECT_EQ(range.to, c.to);
        // The period compared with is as long and ends where the range begins.
        const auto before = range.Before();
        ASSERT_TRUE(before);
        EXPECT_EQ(before->to, c.from);
        EXPECT_EQ(before->from.msecsTo(before->to), c.from.msecsTo(c.to));
        EXPECT_TRUE(range.Holds(c.from));
        EXPECT_FALSE(range.Holds(c.to));
        EXPECT_FALSE(range.Holds(c.from.addMSecs(-1)));
    }
    const DateRange all = Resolve({DateSpan::All}, Now);
    EXPECT_TRUE(all.Holds(Midnight(1999, 1, 1)));
    EXPECT_TRUE(all.Holds(Now));
    EXPECT_FALSE(all.Before()) << "every game has no period before it";
}

TEST(DateRanges, ATermBeginsInSeptemberJanuaryOrApril) {
    EXPECT_EQ(TermStart(QDate(2026, 10, 20)), QDate(2026, 9, 1));
    EXPECT_EQ(TermStart(QDate(2026, 9, 1)), QDate(2026, 9, 1));
    EXPECT_EQ(TermStart(QDate(2026, 8, 31)), QDate(2026, 4, 1));
    EXPECT_EQ(TermStart(QDate(2027, 3, 31)), QDate(2027, 1, 1));
    EXPECT_EQ(TermStart(QDate(2027, 4, 2)), QDate(2027, 4, 1));
}

TEST(DateLines, TheRollingMeanTakesEachGameAndTheFourBefore) {
    QList<QPointF> points;
    for (int i = 0; i < 7; ++i) points.append({double(i), double(i + 1)});
    const QList<QPointF> mean = RollingMean(points, 5);
    const QList<double> expected{1, 1.5, 2, 2.5, 3, 4, 5};
    ASSERT_EQ(mean.size(), expected.size());
    for (qsizetype i = 0; i < mean.size(); ++i) {
        EXPECT_EQ(mean[i].x(), points[i].x());
        EXPECT_DOUBLE_EQ(mean[i].y(), expected[i]) << "game " << i + 1;
    }
}

TEST(DateLines, TheTrendIsTheLeastSquaresLineFromTheFirstGameToTheLast) {
    // Ten days of a child getting better by a tenth of a tile a day, each day a little above or
    // below the line in turn: the line itself comes back, at dates as the chart holds them.
    const double day = 86400000.0, t0 = double(Midnight(2026, 9, 7).toMSecsSinceEpoch());
    QList<QPointF> points;
    for (int d = 0; d < 10; ++d) points.append({t0 + d * day, 3.0 - 0.1 * d + (d % 2 ? 0.2 : -0.2)});
    const QList<QPointF> trend = TrendLine(points);
    ASSERT_EQ(trend.size(), 2);
    EXPECT_EQ(trend[0].x(), t0);
    EXPECT_EQ(trend[1].x(), t0 + 9 * day);
    // Least squares of the zigzag: the slope is off by 1/82.5 a day, and the line passes through the middle.
    const double slope = -0.1 + 1.0 / 82.5;
    EXPECT_NEAR((trend[1].y() - trend[0].y()) / 9, slope, 1e-9);
    EXPECT_NEAR((trend[0].y() + trend[1].y()) / 2, 3.0 - 0.45, 1e-9);

    EXPECT_TRUE(TrendLine({{t0, 3.0}}).isEmpty()) << "one game has no trend";
    EXPECT_TRUE(TrendLine({{t0, 3.0}, {t0, 2.0}}).isEmpty()) << "games at one moment have no direction";
}

GameRecord Played(const QDateTime& ended, int level, int pairs, int tilesTurned) {
    GameRecord g;
    g.ended = ended;
    g.player = QStringLiteral("Ana");
    g.imageSet = QStringLiteral("alphabet");
    g.level = level;
    g.pairs = pairs;
    g.tilesTurned = tilesTurned;
    g.seconds = 50;
    return g;
}

// Games newest first: `count` games of a level, one a day back from `last`, each of 10 pairs turned
// in `tiles` tiles.
void Add(std::vector<GameRecord>& games, QDateTime last, int count, int level, int tiles) {
    for (int i = 0; i < count; ++i) games.push_back(Played(last.addDays(-i), level, 10, tiles));
    std::stable_sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.ended > b.ended; });
}

TEST(DateSummaryWords, AParentReadsHowManyGamesTheTilesPerPairAndWhetherThatIsDownOrUp) {
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime thisMonth(QDate(2027, 1, 12), QTime(16, 0)), lastMonth(QDate(2026, 12, 12), QTime(16, 0));
    struct Case {
        const char* what;
        std::vector<GameRecord> games;
        DateChoice choice;
        QStringList expected;
    };
    std::vector<Case> cases;
    {
        Case c{"fewer tiles this month than last", {}, {DateSpan::LastMonth}, {}};
        Add(c.games, thisMonth, 14, 1, 31);
        Add(c.games, lastMonth, 10, 1, 38);
        c.expected = {"Alphabet, Level One: 14 games this month, about 3.1 tiles per pair, down from 3.8 last month"};
        cases.push_back(std::move(c));
    }
    {
        Case c{"more tiles this week, and a level not played the week before", {}, {DateSpan::LastWeek}, {}};
        Add(c.games, thisMonth, 3, 1, 40);
        Add(c.games, thisMonth.addDays(-7), 2, 1, 29);
        Add(c.games, thisMonth, 1, 2, 25);
        c.expected = {"Alphabet, Level One: 3 games this week, about 4.0 tiles per pair, up from 2.9 last week",
                      "Alphabet, Level Two: 1 game this week, about 2.5 tiles per pair"};
        cases.push_back(std::move(c));
    }
    {
        Case c{"nearly the same, as the parent reads it", {}, {DateSpan::ThisTerm}, {}};
        Add(c.games, thisMonth, 3, 3, 30);
        c.games.back().tilesTurned = 31;  // 3.03 over the term, 3.00 before it
        Add(c.games, Midnight(2026, 12, 30), 2, 3, 30);
        c.expected = {"Alphabet, Level Three: 3 games this term, about 3.0 tiles per pair, about the same as before the term"};
        cases.push_back(std::move(c));
    }
    {
        Case c{"no pair cleared in the range: only the games", {}, {DateSpan::LastMonth}, {}};
        c.games.push_back(Played(thisMonth, 1, 0, 6));
        c.expected = {"Alphabet, Level One: 1 game this month"};
        cases.push_back(std::move(c));
    }
    {
        Case c{"no game in the range", {}, {DateSpan::LastWeek}, {}};
        Add(c.games, lastMonth, 3, 1, 30);
        c.expected = {"No games this week."};
        cases.push_back(std::move(c));
    }
    {
        Case c{"two days of the parent's own", {}, {DateSpan::Between, QDate(2027, 1, 10), QDate(2027, 1, 12)}, {}};
        Add(c.games, thisMonth, 5, 1, 30);
        c.expected = {"Alphabet, Level One: 3 games from 10/01/2027 to 12/01/2027, about 3.0 tiles per pair, about the same "
                      "as in the 3 days before"};
        cases.push_back(std::move(c));
    }
    {
        Case c{"every game", {}, {DateSpan::All}, {}};
        Add(c.games, thisMonth, 1200, 1, 27);
        c.expected = {"Alphabet, Level One: 1,200 games in all, about 2.7 tiles per pair"};
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DateSummary(QStringLiteral("Alphabet"), c.games, c.choice, Now), c.expected);
    }
    EXPECT_EQ(DateSummary(QStringLiteral("Alphabet"), {}, {DateSpan::LastMonth}, Now), QStringList{"No games recorded yet."});

    // Numbers and dates as the player's language writes them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::vector<GameRecord> games;
    Add(games, thisMonth, 1200, 1, 31);
    EXPECT_EQ(DateSummary(QStringLiteral("Alphabet"), games, {DateSpan::Between, QDate(2020, 1, 1), QDate(2027, 1, 31)}, Now),
              QStringList{"Alphabet, Level One: 1.200 games from 01.01.20 to 31.01.27, about 3,1 tiles per pair"});
    QLocale::setDefault(was);
}

TEST(DateChartLines, EachLevelGetsItsGamesAMeanAndATrendAtTheGamesDates) {
    std::vector<GameRecord> games;  // newest first
    const QDateTime t(QDate(2027, 1, 12), QTime(16, 0));
    games.push_back(Played(t.addDays(2), 1, 6, 12));
    games.push_back(Played(t.addDays(1), 2, 8, 24));
    games.push_back(Played(t, 1, 0, 4));  // no pair: a point of seconds, none of tiles per pair
    games.push_back(Played(t.addDays(-1), 1, 6, 18));
    const auto levels = ChartLevels(games);
    ASSERT_EQ(levels.size(), 2u);
    const auto at = [&](int days) { return double(t.addDays(days).toMSecsSinceEpoch()); };
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].turns.games, (QList<QPointF>{{at(-1), 3.0}, {at(2), 2.0}}));
    EXPECT_EQ(levels[0].turns.mean, (QList<QPointF>{{at(-1), 3.0}, {at(2), 2.5}}));
    ASSERT_EQ(levels[0].turns.trend.size(), 2);
    EXPECT_EQ(levels[0].turns.trend[0].x(), at(-1));
    EXPECT_EQ(levels[0].turns.trend[1].x(), at(2));
    EXPECT_NEAR(levels[0].turns.trend[0].y(), 3.0, 1e-9);
    EXPECT_NEAR(levels[0].turns.trend[1].y(), 2.0, 1e-9);
    EXPECT_EQ(levels[0].seconds.games.size(), 3);
    EXPECT_EQ(levels[1].level, 2);
    EXPECT_EQ(levels[1].turns.games, (QList<QPointF>{{at(1), 3.0}}));
    EXPECT_TRUE(levels[1].turns.trend.isEmpty());
}

// A year of games, three a day: each level's points are at most MostPoints, each the mean of a
// few games in a row, while the trend is taken over every game.
TEST(DateChartLines, AYearOfGamesIsDrawnWithAFewHundredPointsAndTheTrendOfEveryGame) {
    std::vector<GameRecord> games;
    const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
    for (int i = 1094; i >= 0; --i) games.push_back(Played(first.addSecs(8 * 3600 * qint64(i)), 1, 10, 40 - (i * 20) / 1094));
    const auto levels = ChartLevels(games);
    ASSERT_EQ(levels.size(), 1u);
    const ChartLine& turns = levels[0].turns;
    EXPECT_LE(turns.games.size(), MostPoints);
    EXPECT_GE(turns.games.size(), MostPoints / 2);
    EXPECT_EQ(turns.mean.size(), turns.games.size());
    // 1,095 games in points of six: the first is the mean time of the first six games.
    EXPECT_EQ(turns.games.front().x(), double(first.addSecs(20 * 3600).toMSecsSinceEpoch()));
    ASSERT_EQ(turns.trend.size(), 2);
    EXPECT_EQ(turns.trend[0].x(), double(first.toMSecsSinceEpoch()));
    EXPECT_EQ(turns.trend[1].x(), double(first.addSecs(8 * 3600 * 1094).toMSecsSinceEpoch()));
    EXPECT_NEAR(turns.trend[0].y(), 4.0, 0.1);
    EXPECT_NEAR(turns.trend[1].y(), 2.0, 0.1);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("TZ", "UTC");
    tzset();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
