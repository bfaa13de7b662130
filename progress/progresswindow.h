#pragma once

#include "progress/progresssource.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QChart;
class QDialogButtonBox;
class QProgressDialog;
struct ReportSection;
class QFormLayout;
class DateRangeChooser;
struct DateChoice;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class GamesTableModel;
class QAbstractItemModel;

// The Progress window: one player's games of one image set over a range of dates as two charts
// (tiles turned per pair, and seconds; per level each game, a rolling mean and a trend, the best
// possible marked) with a summary a parent reads, the range's games as a table newest first, a
// report to print, Export to CSV and Forget This Player. On a teacher's machine it reads the school's server: a class is chosen, then a pupil
// or the whole class, beside an overview of each pupil's week; where the server cannot be read it
// says so and shows this machine's record.
class ProgressWindow : public QDialog, public ProgressView {
    Q_OBJECT
public:
    // Over the record itself (the tests and the benchmark), or over a source it then owns.
    explicit ProgressWindow(ProgressRecord& record, QWidget* parent = nullptr);
    explicit ProgressWindow(std::unique_ptr<ProgressSource> source, QWidget* parent = nullptr);

    // What the window asks the player, replaceable so that tests answer instead of a person.
    std::function<bool(const QString& player)> ConfirmForget;  // true: forget
    std::function<QString()> ChooseCsvFile;                    // empty: cancelled
    std::function<QDateTime()> Now;                            // the class overview's week is the one of this

    QDialog* Dialog() override { return this; }
    // Selects a player and an image set as the choosers do; false when not present. Before the
    // record's rows have come, the choice is kept and made once they come.
    bool Show(const QString& player, const QString& imageSet, bool ownSet) override;
    // Writes the table as shown; false when the file could not be written (the player is told).
    bool ExportTo(const QString& path);
    void ExportCsv();

    // A report or a spreadsheet of what is shown or, with several children, of every one of them
    // (in a class, each pupil), over the dates shown. Asked first where there are several: true
    // for every child, false for what is shown, nothing to cancel.
    std::function<std::optional<bool>(const QString& what)> ChooseEveryone;
    std::function<QString()> ChooseReportFile;  // empty: cancelled
    void MakeReport();
    // Each tells `done` whether the file was written (the player is told when not); every child's
    // games are read first, with a progress bar while it takes a moment.
    void ReportTo(const QString& path, bool everyone, std::function<void(bool)> done = {});
    void ExportEveryoneTo(const QString& path, std::function<void(bool)> done = {});
    bool IsReporting() const { return reporting; }
    void ForgetThisPlayer();
public slots:
    // Reads the record again, keeping the player and image set chosen: a game was recorded.
    void Refresh() override;

public:

    QChart* TurnsChart() const;
    QChart* SecondsChart() const;
    QString Summary() const;
    const GamesTableModel& Table() const { return *games; }
    QString Notice() const;  // the line about a record moved aside or refused, empty when none
    // A teacher's machine: the class chosen (empty for this machine's own record) and the class
    // overview, one row per pupil.
    QString ClassName() const;
    const QAbstractItemModel& Overview() const;
    QStringList ClassesShown() const;
    bool ChooseClass(const QString& className);
    // Whole class is the first of the players in a class, empty here.
    static inline const QString WholeClass = QStringLiteral("Whole class");
    static inline const QString AllImageSets = QStringLiteral("All image sets");
    bool IsLoading() const { return loading; }  // the record's first rows have not come yet

    // The range of dates shown: every game until another is chosen.
    DateChoice Dates() const;
    void ChooseDates(const DateChoice& choice);

private:
    void FillPlayers();
    void FillSets();
    void ShowGames();
    void Present(std::vector<GameRecord> games);
    void TellState(const RecordState& state);
    void AskClasses();
    void TellSchool(const SchoolClasses& school);
    void FillOverview();
    void ShowNotice();
    QWidget* ScrollingBody();
    void GrowWithinScreen(QSize wanted);
    QString Player() const;  // empty for the whole class
    QString Whose() const;
    // The dates: their chooser, and the games of the range shown from every game read.
    void AddDates(QFormLayout* choosers);
    void ShowDates();
    QString ShownName() const;  // what the summary's lines begin with
    // The report: its button and questions, the progress bar, and what is shown as a report's part.
    void AddReportButton(QDialogButtonBox* buttons);
    bool SeveralChildren() const;
    std::function<bool(int, int)> ShowProgress(const QString& doing);
    void EndProgress();
    void Everyone(const QString& doing, std::function<void(std::vector<ReportSection>)> then);
    QDateTime WeekStart() const;

    // The choice asked for before the rows it names came.
    struct Choice {
        QString player;
        QString imageSet;
        bool ownSet = false;
    };
    std::optional<Choice> wanted;
    // The number of the latest question of each kind: an older answer is not shown.
    int playersAsked = 0, setsAsked = 0, gamesAsked = 0;
    bool playersRead = false;
    bool setsRead = false;
    bool loading = true;
    bool forgetting = false;
    bool school = false;        // the source reads a school's server
    bool schoolFailed = false;  // ... which could not be read at the last asking
    int classesAsked = 0, overviewAsked = 0;
    QString recordNotice, schoolNotice;

    std::unique_ptr<ProgressSource> source;
    ProgressSource& record;
    QLabel* notice;
    QLabel* classLabel;
    QComboBox* classes;
    QComboBox* players;
    QComboBox* sets;
    QChartView* turnsView;
    QChartView* secondsView;
    QLabel* summary;
    QTableView* table;
    GamesTableModel* games;
    QTableView* overview;
    QStandardItemModel* overviewRows;
    QPushButton* exportButton;
    QPushButton* forgetButton;
    DateRangeChooser* dates = nullptr;
    QPushButton* reportButton = nullptr;
    QProgressDialog* progress = nullptr;
    bool reporting = false;
    std::vector<GameRecord> everyGame;  // newest first, of the player and set chosen
};
