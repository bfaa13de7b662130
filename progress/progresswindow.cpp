#include "progress/progresswindow.h"

#include "model/choices.h"
#include "progress/datechart.h"
#include "progress/gamestablemodel.h"
#include "services/progresscsv.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The window's buttons in one row where it is wide enough for them, and one above another where it
// is not, so that the window can be made as narrow as its widest button with every button in sight.
class StackingButtons final : public QWidget {
public:
    StackingButtons(QDialogButtonBox* box, QWidget* parent) : QWidget(parent), box(box) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(InARow().height());
    }
    QSize sizeHint() const override { return InARow(); }
    QSize minimumSizeHint() const override { return {OneAboveAnother().width(), height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const bool row = width() >= InARow().width();
        const Qt::Orientation wanted = row ? Qt::Horizontal : Qt::Vertical;
        if (box->orientation() != wanted) {
            box->setOrientation(wanted);
            setFixedHeight(row ? InARow().height() : OneAboveAnother().height());
        }
        QWidget::resizeEvent(event);
    }

private:
    static constexpr int Gap = 6;
    QSize InARow() const {
        int width = 0, height = 0, shown = 0;
        for (const QAbstractButton* b : box->buttons())
            if (!b->isHidden()) {
                width += b->sizeHint().width();
                height = std::max(height, b->sizeHint().height());
                ++shown;
            }
        return {width + Gap * std::max(0, shown - 1) + 2 * Gap, height};
    }
    QSize OneAboveAnother() const {
        int width = 0, height = 0, shown = 0;
        for (const QAbstractButton* b : box->buttons())
            if (!b->isHidden()) {
                width = std::max(width, b->sizeHint().width());
                height += b->sizeHint().height();
                ++shown;
            }
        return {width, height + Gap * std::max(0, shown - 1)};
    }
    QDialogButtonBox* box;
};

// The record files a built-in set under its key; the window shows the set's menu caption.
QString SetName(const QString& name, bool own) {
    const QByteArray key = name.toUtf8();
    const ChoiceRow* set = own ? nullptr : ImageSetByKey({key.constData(), size_t(key.size())});
    return set ? QString::fromLatin1(set->Caption) : name;
}

QChartView* MakeChartView(const QString& title, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    view->setAccessibleName(title);
    return view;
}

QString SetLabel(const QString& name, bool own) {
    return own ? QStringLiteral("%1 (own set)").arg(name) : SetName(name, false);
}

// The image set chooser's entry for every set of a class: no set named.
const QVariant EverySet = QVariantList{};

} // namespace

ProgressWindow::ProgressWindow(std::unique_ptr<ProgressSource> source, QWidget* parent)
    : QDialog(parent), source(std::move(source)), record(*this->source) {
    setWindowTitle(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(ScrollingBody());
    layout->setContentsMargins(0, 0, 0, 0);

    notice = new QLabel(this);
    notice->setWordWrap(true);
    notice->setVisible(false);
    layout->addWidget(notice);
    record.State(this, [this](const RecordState& state) { TellState(state); });
    Now = [] { return QDateTime::currentDateTime(); };

    auto* choosers = new QFormLayout;
    players = new QComboBox(this);
    sets = new QComboBox(this);
    auto* playerLabel = new QLabel(QStringLiteral("&Player:"), this);
    auto* setLabel = new QLabel(QStringLiteral("&Image set:"), this);
    playerLabel->setBuddy(players);
    setLabel->setBuddy(sets);
    players->setAccessibleName(QStringLiteral("Player"));
    sets->setAccessibleName(QStringLiteral("Image set"));
    choosers->addRow(playerLabel, players);
    choosers->addRow(setLabel, sets);
    // A teacher's class, above the player; made after the two choosers a machine without a school has.
    classes = new QComboBox(this);
    classLabel = new QLabel(QStringLiteral("Cl&ass:"), this);
    classLabel->setBuddy(classes);
    classes->setAccessibleName(QStringLiteral("Class"));
    choosers->insertRow(0, classLabel, classes);
    classLabel->setVisible(false);
    classes->setVisible(false);
    setTabOrder(classes, players);
    setTabOrder(players, sets);
    AddDates(choosers);
    layout->addLayout(choosers);

    auto* charts = new QHBoxLayout;
    turnsView = MakeChartView(QStringLiteral("Tiles turned per pair"), this);
    secondsView = MakeChartView(QStringLiteral("Seconds"), this);
    charts->addWidget(turnsView);
    charts->addWidget(secondsView);
    layout->addLayout(charts, 2);

    summary = new QLabel(this);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    summary->setFocusPolicy(Qt::StrongFocus);
    summary->setAccessibleName(QStringLiteral("Chart summary"));
    layout->addWidget(summary);

    games = new GamesTableModel(this);
    table = new QTableView(this);
    table->setModel(games);
    table->setAccessibleName(QStringLiteral("Games, newest first"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setResizeContentsPrecision(40);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false);
    overviewRows = new QStandardItemModel(0, 4, this);
    // Two lines a heading, so that the four columns fit beside the games.
    overviewRows->setHorizontalHeaderLabels({QStringLiteral("Pupil"), QStringLiteral("Games\nthis week"),
                                             QStringLiteral("Tiles per pair\nthis week"), QStringLiteral("All\ngames")});
    overview = new QTableView(this);
    overview->setModel(overviewRows);
    overview->setAccessibleName(QStringLiteral("Class overview"));
    overview->setSelectionBehavior(QAbstractItemView::SelectRows);
    overview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overview->verticalHeader()->setVisible(false);
    overview->horizontalHeader()->setStretchLastSection(true);
    overview->setWordWrap(false);
    overview->setTabKeyNavigation(false);
    overview->setVisible(false);
    // A pupil's line of the overview chooses her.
    connect(overview, &QTableView::activated, this, [this](const QModelIndex& at) {
        const int p = players->findText(overviewRows->item(at.row(), 0)->text());
        if (p >= 0) players->setCurrentIndex(p);
    });
    auto* tables = new QHBoxLayout;
    tables->addWidget(overview, 3);
    tables->addWidget(table, 7);
    layout->addLayout(tables, 3);
    setTabOrder(overview, table);  // read left to right

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    AddReportButton(buttons);
    exportButton = buttons->addButton(QStringLiteral("&Export to CSV..."), QDialogButtonBox::ActionRole);
    forgetButton = buttons->addButton(QStringLiteral("&Forget This Player..."), QDialogButtonBox::DestructiveRole);
    exportButton->setAutoDefault(false);
    forgetButton->setAutoDefault(false);
    this->layout()->addWidget(new StackingButtons(buttons, this));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &ProgressWindow::ExportCsv);
    connect(forgetButton, &QPushButton::clicked, this, &ProgressWindow::ForgetThisPlayer);

    ConfirmForget = [this](const QString& player) {
        const QString question =
            ClassName().isEmpty()
                ? QStringLiteral("Delete every recorded game of %1? This cannot be undone.").arg(player)
                : QStringLiteral("Delete every recorded game of %1 in class %2, on the school's server and on this "
                                 "computer? This cannot be undone.")
                      .arg(player, ClassName());
        return QMessageBox::question(this, QStringLiteral("Forget This Player"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    ChooseCsvFile = [this] {
        const QString name = ClassName().isEmpty() ? players->currentText()
                             : Player().isEmpty()  ? ClassName()
                                                   : ClassName() + QLatin1Char(' ') + Player();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export to CSV"), name + QStringLiteral(".csv"),
                                            QStringLiteral("CSV files (*.csv)"));
    };

    connect(classes, &QComboBox::currentIndexChanged, this, [this] {
        wanted.reset();
        FillPlayers();
    });
    connect(players, &QComboBox::currentIndexChanged, this, [this] { FillSets(); });
    connect(sets, &QComboBox::currentIndexChanged, this, [this] { ShowGames(); });
    // Until the record's rows come, the summary says so and the table stays empty.
    summary->setText(QStringLiteral("Loading\u2026"));
    exportButton->setEnabled(false);
    forgetButton->setEnabled(false);
    resize(980, 700);
    AskClasses();
}

// Everything but the buttons scrolls, so that the window can be made as small as a small screen
// needs and its buttons still stand in sight below; the body's layout goes on the widget returned.
QWidget* ProgressWindow::ScrollingBody() {
    auto* outer = new QVBoxLayout(this);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Not a stop of Tab of its own: it scrolls to whichever of its controls the focus goes to.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroller);
    scroller->setWidget(body);
    outer->addWidget(scroller, 1);
    return body;
}

// At least `wanted`, as far as the screen's free area allows, moved in to stand wholly on it.
void ProgressWindow::GrowWithinScreen(QSize wanted) {
    const QScreen* on = screen();
    if (!on) return resize(wanted.expandedTo(size()));
    const QRect room = on->availableGeometry();
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    resize(wanted.expandedTo(size()).boundedTo(room.size() - frame));
    if (!isVisible()) return;
    const QRect outer = frameGeometry();
    const QPoint at(std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
                    std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    if (at != outer.topLeft()) move(at);
}

void ProgressWindow::AskClasses() {
    const int asked = ++classesAsked;
    record.Classes(this, [this, asked](const SchoolClasses& found) {
        if (asked == classesAsked) TellSchool(found);
    });
}

// A machine without a school goes on to its record at once; a teacher's chooses among her classes,
// or is told why the server could not be read and shown this machine's record.
void ProgressWindow::TellSchool(const SchoolClasses& found) {
    school = found.school;
    schoolFailed = school && !found.error.isEmpty();
    if (school && !schoolFailed) {
        const QString was = classes->currentIndex() >= 0 ? classes->currentText() : found.preferred;
        const QSignalBlocker quiet(classes);
        classes->clear();
        classes->addItems(found.classes);
        classes->setCurrentIndex(std::max<int>(0, int(classes->findText(was))));
        // Room for the overview beside the games, once.
        if (overview->isHidden()) GrowWithinScreen(QSize(1240, 800));
    }
    schoolNotice = schoolFailed ? QStringLiteral("The school's server cannot be read, so the games recorded on this "
                                                 "computer are shown instead. The server said: %1")
                                      .arg(found.error.simplified())
                                : QString();
    classLabel->setVisible(school && !schoolFailed);
    classes->setVisible(school && !schoolFailed);
    overview->setVisible(school && !schoolFailed);
    ShowNotice();
    FillPlayers();
}

void ProgressWindow::ShowNotice() {
    QStringList lines;
    for (const QString& line : {schoolNotice, recordNotice})
        if (!line.isEmpty()) lines << line;
    notice->setText(lines.join(QLatin1Char('\n')));
    notice->setVisible(!lines.isEmpty());
}

QString ProgressWindow::ClassName() const {
    return school && !schoolFailed && classes->currentIndex() >= 0 ? classes->currentText() : QString();
}

QString ProgressWindow::Player() const {
    if (!ClassName().isEmpty() && players->currentIndex() == 0) return {};
    return players->currentText();
}

QStringList ProgressWindow::ClassesShown() const {
    QStringList shown;
    if (classes->isVisibleTo(this))
        for (int i = 0; i < classes->count(); ++i) shown << classes->itemText(i);
    return shown;
}

bool ProgressWindow::ChooseClass(const QString& className) {
    const int at = classes->findText(className);
    if (ClassName().isEmpty() || at < 0) return false;
    classes->setCurrentIndex(at);
    return true;
}

// Monday's midnight of the week `Now` falls in, in local time as the teacher's week runs.
QDateTime ProgressWindow::WeekStart() const {
    const QDate today = Now().toLocalTime().date();
    return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
}

void ProgressWindow::FillOverview() {
    const int asked = ++overviewAsked;
    const QString className = ClassName();
    if (className.isEmpty()) return overviewRows->setRowCount(0);
    record.Overview(className, WeekStart(), this, [this, asked](const std::vector<PupilWeek>& pupils) {
        if (asked != overviewAsked) return;
        overviewRows->setRowCount(0);
        for (const auto& p : pupils) {
            QList<QStandardItem*> row{new QStandardItem(p.player), new QStandardItem(QString::number(p.gamesThisWeek)),
                                      new QStandardItem(p.turnsPerPair ? QString::number(*p.turnsPerPair, 'f', 1) : QString()),
                                      new QStandardItem(QString::number(p.games))};
            for (int c = 1; c < 4; ++c) row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            overviewRows->appendRow(row);
        }
        overview->resizeColumnsToContents();
    });
}

const QAbstractItemModel& ProgressWindow::Overview() const { return *overviewRows; }

void ProgressWindow::TellState(const RecordState& state) {
    if (const auto& aside = state.movedAside) {
        recordNotice = QStringLiteral("The record of games could not be read, so a new one was started. "
                                      "The old file is kept as %1.")
                           .arg(*aside);
    } else if (const auto& link = state.refusedLink) {
        recordNotice = QStringLiteral("The record of games is not used, because %1 is a link to another file or not "
                                      "a plain file, so games are not recorded now. Nothing was written through it.")
                           .arg(*link);
    } else if (state.readOnly) {
        recordNotice = QStringLiteral("The record of games can be read but not changed, so the games recorded so far "
                                      "are shown and new games cannot be added.");
    } else if (!state.open) {
        recordNotice = QStringLiteral("The record of games cannot be opened, so games are not recorded now.");
    }
    ShowNotice();
}

void ProgressWindow::FillPlayers() {
    const int asked = ++playersAsked;
    const QString className = ClassName();
    FillOverview();
    record.Players(className, this, [this, asked, className](const QStringList& list) {
        if (asked != playersAsked) return;   // a newer question is on its way
        playersRead = true;
        const QString was = wanted ? wanted->player : players->currentText();
        {
            const QSignalBlocker quiet(players);
            players->clear();
            if (!className.isEmpty()) players->addItem(WholeClass);
            players->addItems(list);
            const int at = players->findText(was);
            if (at >= 0) players->setCurrentIndex(at);
            else if (!className.isEmpty()) players->setCurrentIndex(0);
        }
        if (wanted && players->currentText() != wanted->player) wanted.reset();
        FillSets();
    });
}

void ProgressWindow::FillSets() {
    const int asked = ++setsAsked;
    const auto fill = [this, asked](const std::vector<std::pair<QString, bool>>& list) {
        if (asked != setsAsked) return;
        const QVariant was = wanted ? QVariant(QVariantList{wanted->imageSet, wanted->ownSet}) : sets->currentData();
        wanted.reset();
        {
            const QSignalBlocker quiet(sets);
            sets->clear();
            // In the order of the names shown, not of the keys the record files the sets under.
            auto shown = list;
            std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
                const int byName = SetName(a.first, a.second).compare(SetName(b.first, b.second));
                return byName != 0 ? byName < 0 : a.second < b.second;
            });
            if (!ClassName().isEmpty()) sets->addItem(AllImageSets, EverySet);
            for (const auto& [name, own] : shown) sets->addItem(SetLabel(name, own), QVariantList{name, own});
            const int at = sets->findData(was);
            if (at >= 0) sets->setCurrentIndex(at);
            else if (!ClassName().isEmpty()) sets->setCurrentIndex(0);
        }
        setsRead = true;
        ShowGames();
    };
    setsRead = false;
    if (players->currentIndex() < 0)
        fill({});
    else
        record.ImageSets(ClassName(), Player(), this, fill);
}

void ProgressWindow::ShowGames() {
    const int asked = ++gamesAsked;
    const QVariantList set = sets->currentData().toList();
    const bool everySet = !ClassName().isEmpty() && sets->currentIndex() >= 0 && set.isEmpty();
    if (players->currentIndex() >= 0 && (set.size() == 2 || everySet))
        record.Games(ClassName(), Player(),
                     everySet ? std::nullopt : std::optional<ImageSetKey>(ImageSetKey{set[0].toString(), set[1].toBool()}),
                     this, [this, asked](std::vector<GameRecord> list) {
                         if (asked == gamesAsked) Present(std::move(list));
                     });
    else
        Present({});
}

void ProgressWindow::Present(std::vector<GameRecord> list) {
    loading = false;
    everyGame = std::move(list);
    ShowDates();
    exportButton->setEnabled(!everyGame.empty());
    forgetButton->setEnabled(players->currentIndex() >= 0 && !forgetting && (ClassName().isEmpty() || !Player().isEmpty()));
}

// In a class, the summary says whose games it sums up.
QString ProgressWindow::Whose() const {
    if (ClassName().isEmpty()) return {};
    return QStringLiteral("%1, %2, ").arg(ClassName(), Player().isEmpty() ? QStringLiteral("whole class") : Player());
}

QString ProgressWindow::ShownName() const {
    const QVariantList set = sets->currentData().toList();
    return Whose() + (set.isEmpty() ? AllImageSets : SetName(set.value(0).toString(), set.value(1).toBool()));
}

bool ProgressWindow::Show(const QString& player, const QString& imageSet, bool ownSet) {
    // Before the rows have come, the choice is kept for them.
    if (!playersRead) {
        wanted = Choice{player, imageSet, ownSet};
        return true;
    }
    const int p = players->findText(player);
    if (p < 0) return false;
    if (p != players->currentIndex() || !setsRead) {
        wanted = Choice{player, imageSet, ownSet};
        players->setCurrentIndex(p);
        if (!setsRead) return true;
    }
    const int s = sets->findData(QVariantList{imageSet, ownSet});
    if (s < 0) return false;
    sets->setCurrentIndex(s);
    return true;
}

bool ProgressWindow::ExportTo(const QString& path) {
    QSaveFile file(path);
    // A class's file carries its class in a last column.
    const QByteArray csv = ClassName().isEmpty() ? ProgressRecord::ToCsv(games->Games()) : ClassCsv(games->Games(), ClassName());
    if (file.open(QIODevice::WriteOnly) && file.write(csv) >= 0 && file.commit())
        return true;
    QMessageBox::warning(this, QStringLiteral("Export to CSV"),
                         QStringLiteral("The games could not be written to %1: %2").arg(path, file.errorString()));
    return false;
}

void ProgressWindow::ExportCsv() {
    const std::optional<bool> everyone = SeveralChildren() ? ChooseEveryone(QStringLiteral("Export to CSV")) : false;
    if (!everyone) return;
    const QString path = ChooseCsvFile();
    if (path.isEmpty()) return;
    if (*everyone) ExportEveryoneTo(path);
    else ExportTo(path);
}

void ProgressWindow::ForgetThisPlayer() {
    const QString player = Player();
    if (players->currentIndex() < 0 || player.isEmpty() || forgetting || !ConfirmForget(player)) return;
    forgetting = true;
    forgetButton->setEnabled(false);
    record.Forget(ClassName(), player, this, [this, player](bool ok) {
        forgetting = false;
        if (!ok)
            QMessageBox::warning(this, QStringLiteral("Forget This Player"),
                                 QStringLiteral("The games of %1 could not be deleted. Please try again.").arg(player));
        {
            const QSignalBlocker quiet(players);
            players->setCurrentIndex(-1);
        }
        FillPlayers();
    });
}

// A teacher's machine asks its server again: one that could not be read may be back, and one that
// has gone since is told.
void ProgressWindow::Refresh() {
    if (school)
        AskClasses();
    else
        FillPlayers();
}

QChart* ProgressWindow::TurnsChart() const { return turnsView->chart(); }
QChart* ProgressWindow::SecondsChart() const { return secondsView->chart(); }
QString ProgressWindow::Summary() const { return summary->text(); }
// Asks isHidden rather than isVisible, since a label in a window not yet shown is not visible even
// when its notice is set.
QString ProgressWindow::Notice() const { return notice->isHidden() ? QString() : notice->text(); }
