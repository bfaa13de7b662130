// The Progress window's dates: the range chooser, and the charts, summary and table of the range.
#include "progress/datechart.h"
#include "progress/gamestablemodel.h"
#include "progress/progresswindow.h"

#include <QChartView>
#include <QComboBox>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QTableView>

void ProgressWindow::AddDates(QFormLayout* choosers) {
    dates = new DateRangeChooser(this);
    auto* label = new QLabel(QStringLiteral("&Dates:"), this);
    label->setBuddy(dates->Spans());
    choosers->addRow(label, dates->Row());
    setTabOrder(sets, dates->Spans());
    // Another range is shown from the games already read: nothing is asked of the record again.
    connect(dates, &DateRangeChooser::changed, this, [this] {
        if (!loading) ShowDates();
    });
}

DateChoice ProgressWindow::Dates() const { return dates->Choice(); }
void ProgressWindow::ChooseDates(const DateChoice& choice) { dates->SetChoice(choice); }

void ProgressWindow::ShowDates() {
    const DateChoice choice = dates->Choice();
    const QDateTime now = Now();
    const DateRange range = Resolve(choice, now);
    std::vector<GameRecord> shown = InRange(everyGame, range);
    const auto levels = ChartLevels(shown);
    PlotDates(TurnsChart(), levels, Measure::TurnsPerPair, range, shown);
    PlotDates(SecondsChart(), levels, Measure::Seconds, range, shown);
    games->SetGames(std::move(shown));
    // Sized from the first rows only, so that a long record opens as fast as a short one.
    table->resizeColumnsToContents();
    summary->setText(DateSummary(ShownName(), everyGame, choice, now).join(QLatin1Char('\n')));
    // What the dots and lines are, where the legend names only the levels.
    const QString lines = QStringLiteral("Each dot is a game (past %1 games of a level, the mean of a few in a row); the line "
                                         "is the mean of the last %2 games, the dashes the trend over these dates.")
                              .arg(MostPoints)
                              .arg(RollingGames);
    turnsView->setToolTip(lines);
    secondsView->setToolTip(lines);
    turnsView->setAccessibleDescription(summary->text());
    secondsView->setAccessibleDescription(summary->text());
}
