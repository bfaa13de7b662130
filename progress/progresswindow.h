#pragma once

#include "progress/progresssource.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class GamesTableModel;
class QAbstractItemModel;

// The Progress window: one player's games of one image set as two charts over the last games
// (tiles turned per pair, and seconds; a line per level, the best possible marked) with a
// summary a screen reader reads, the games as a table newest first, Export to CSV and Forget
// This Player. On a teacher's machine it reads the school's server: a class is chosen, then a pupil
// or the whole class, beside an overview of each pupil's week; where the server cannot be read it
// says so and shows this machine's record.
class ProgressWindow : public QDialog, public ProgressView {
    Q_OBJECT
public:
    // Over the record itself (the tests and the benchmark), or over a source it then owns.
    explicit ProgressWindow(ProgressRecord& record, QWidget* parent = nullptr);
    explicit ProgressWindow(std::unique_ptr<ProgressSource> source, QWidget* parent = nullptr);

    // How many of the newest games of each level the charts show.
    static constexpr int ChartedGames = 30;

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
};
