#include "progress/progressroom.h"

#include "arena/roomhost.h"
#include "arena/owndeck.h"
#include "model/choices.h"
#include "model/codes.h"
#include "model/score.h"
#include "progress/progresssource.h"
#include "progress/recordsource.h"
#include "progress/schoolsource.h"
#include "services/logging.h"
#include "services/modulesearch.h"
#include "services/recordsender.h"
#include "services/schoolsettings.h"
#include "services/settings.h"
#include "services/settingkeys.h"
#include "modules/twindle_progress_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

constexpr int SecondsPerDay = 24 * 3600;

// Where the Progress window stood when the player last closed it, as "x,y,width,height".
constexpr SettingKey ProgressKeys[] = {{"ProgressWindow", SettingType::Text, "", SettingsPart::Progress}};

// The window's module, loaded once for the whole process and never unloaded; none when it could
// not be found or loaded (or is of another version), and Game > Progress... then opens nothing.
TypedModule<ProgressWindowModule> LoadModule() {
    const QStringList candidates = ProgressRoom::WindowModuleCandidates(QCoreApplication::applicationDirPath());
    const auto module = LoadFirstModuleOf<ProgressWindowModule>(candidates, QLibrary::ResolveAllSymbolsHint,
                                                                [](const QString& path, const QString& why) {
                                                                    qCInfo(lcProgress).noquote()
                                                                        << "the Progress window's module" << path
                                                                        << "cannot be used:" << why;
                                                                });
    if (!module.plugin) qCInfo(lcProgress) << "no Progress window's module was found; looked for" << candidates;
    return module;
}

ProgressWindowModule* LoadWindowModule() {
    static const TypedModule<ProgressWindowModule> module = LoadModule();
    return module.plugin;
}

// The window's source: on a teacher's machine the school's server beside the record, else the record.
ProgressSource* SourceOver(ProgressRecord& record) {
    const std::optional<SchoolSettings> school = ReadSchoolSettings();
    if (school && school->teacher) return new SchoolSource(std::make_unique<RecordSource>(record), *school);
    return new RecordSource(record);
}

} // namespace

QStringList ProgressRoom::WindowModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(ProgressWindowPlaces, programFolder);
}

ProgressRoom::ProgressRoom(RoomHost* arena)
    : ProgressRoom(arena, Settings::ProgressPathFor(arena->SettingsPath(), QCoreApplication::applicationDirPath(),
                                                    Settings::DataHome())) {}

ProgressRoom::ProgressRoom(RoomHost* arena, QString recordPath)
    : QObject(arena), arena(arena), path(std::move(recordPath)) {
    connect(arena, &RoomHost::GameEnded, this, &ProgressRoom::GameEnded);
    arena->installEventFilter(this);

    opening = new QTimer(this);
    opening->setSingleShot(true);
    opening->setInterval(OpenAfterFirstFrame);
    connect(opening, &QTimer::timeout, this, &ProgressRoom::BeginOpening);
    // The board's first frame is drawn: the record is opened a moment later, so that loading the
    // database's driver never holds the loader's lock while the window still builds its first frames.
    connect(arena, &RoomHost::FirstFrameShown, opening, qOverload<>(&QTimer::start));

    item = new QAction(QStringLiteral("Progress..."), this);
    item->setObjectName(QStringLiteral("mnuGameProgress"));
    connect(item, &QAction::triggered, this, &ProgressRoom::OpenProgress);
    arena->AddMenuItem(RoomHost::MenuPlace::GameCommands, item);
    ReadPlace();
}

QString ProgressRoom::PlaceText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

std::optional<QRect> ProgressRoom::PlaceOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || std::abs(v[i]) > 100000) return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

void ProgressRoom::ReadPlace() {
    const Settings file(arena->SettingsPath());
    placeRead = StoredText(file, ProgressKeys[0]);
    if (placeRead) place = PlaceOf(*placeRead);
    // A file that never held the window's place keeps none, byte for byte, while the player leaves
    // the window as it opens; one that held a place gets back what it held.
    arena->DeclareSettings(ProgressKeys, this, [this](SettingsUpdate& save) {
        if (window) KeepPlace();
        const SettingKey& key = ProgressKeys[0];
        if (place && (!placeRead || PlaceOf(*placeRead) != place)) save.Set(key, PlaceText(*place));
        else if (placeRead) save.Set(key, *placeRead);
        else if (StoredText(Settings(arena->SettingsPath()), key)) save.Set(key, QString());
    });
}

// The place the window stands at, once the player has moved or resized it.
void ProgressRoom::KeepPlace() {
    if (window && window->geometry() != placed) place = placed = window->geometry();
}

void ProgressRoom::PlaceWindow(QDialog* dialog) {
    QWidget* game = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = place ? QGuiApplication::screenAt(place->center()) : nullptr;
    if (!screen) screen = game ? game->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The window manager's frame, as the game's window has it: the window's will be the same.
    const QRect inner = game ? game->geometry() : QRect();
    const QRect outer = game ? game->frameGeometry() : QRect();
    QMargins frame = game ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                     outer.right() - inner.right(), outer.bottom() - inner.bottom())
                          : QMargins();
    // A window manager may not have told the whole frame yet: a window opened afresh leaves room
    // for a title bar and thin edges all the same, so that the framed window still fits the screen.
    if (!place && game && QGuiApplication::platformName() == QLatin1String("xcb"))
        frame = QMargins(std::max(frame.left(), 4), std::max(frame.top(), 30), std::max(frame.right(), 4),
                         std::max(frame.bottom(), 4));
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    const QSize size = (place ? place->size() : dialog->size()).expandedTo(dialog->minimumSizeHint()).boundedTo(room.size());
    QPoint at = place ? place->topLeft() : inner.center() - QPoint(size.width() / 2, size.height() / 2);
    at.setX(std::clamp(at.x(), room.left(), room.left() + room.width() - size.width()));
    at.setY(std::clamp(at.y(), room.top(), room.top() + room.height() - size.height()));
    dialog->setGeometry(QRect(at, size));
    placed = dialog->geometry();
    connect(dialog, &QDialog::finished, this, &ProgressRoom::KeepPlace);
}

// The game itself ends without taking the room apart; a program that goes on (a test) closes
// the record here.
ProgressRoom::~ProgressRoom() { CloseRecord(); }

void ProgressRoom::SetPlayersSource(std::function<std::vector<PlayerOutcome>()> source) { players = std::move(source); }

std::vector<PlayerOutcome> ProgressRoom::OutcomesOf(const Players& table, const Turns& turns) {
    std::vector<PlayerOutcome> rows;
    // A child alone who never named her seat keeps the history she had before there were players.
    const bool unnamed = table.Count() == 1 && !table.At(0).Computer && table.At(0).Name == Players::DefaultPlayer(0).Name;
    if (unnamed) return rows;
    const int computer = table.ComputerPlace();
    const std::optional<int> strength =
        computer >= 0 ? std::optional<int>(int(*table.At(computer).Computer)) : std::nullopt;
    for (int place = 0; place < table.Count() && place < turns.PlayerCount(); ++place)
        rows.push_back({table.At(place).Name, turns.Pairs(place), turns.TilesTurned(place), strength});
    return rows;
}

void ProgressRoom::SetSetNameSource(std::function<QString()> source) { setName = std::move(source); }
void ProgressRoom::SetClock(std::function<QDateTime()> clock) { now = std::move(clock); }

QString ProgressRoom::BuiltInSetName(int16_t image) {
    const ChoiceRow* set = ImageSetChoice(image);
    return set ? QString::fromLatin1(set->Key) : QString();
}

bool ProgressRoom::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Close && watched == arena) {
        if (window) window->close();
        CloseRecord();
    }
    return QObject::eventFilter(watched, e);
}

void ProgressRoom::BeginOpening() {
    opening->stop();
    // The record's own thread opens it; games handed in meanwhile are written once it is open.
    if (record) return;
    record = std::make_unique<ProgressRecord>(path, ProgressRecord::InBackground{});
    StartSender();
}

void ProgressRoom::StartSender() {
    // Only a machine whose administrator names a school's server sends its games there.
    if (const auto school = ReadSchoolSettings()) sender = std::make_unique<RecordSender>(record->Outbox(), *school);
}

void ProgressRoom::StopSender() {
    if (sender) sender->Stop();
}

std::vector<GameRecord> ProgressRoom::RowsOf(const Judgement& result) const {
    const Board& board = arena->ThisBoard();
    const PlayState& play = board.Play();
    GameRecord g;
    g.ended = now ? now() : QDateTime::currentDateTimeUtc();
    const QString own = OwnSetName();
    g.ownSet = !own.isEmpty();
    g.imageSet = g.ownSet ? own : BuiltInSetName(arena->GameInPlay().Image);
    g.level = arena->GameInPlay().Level;
    g.strategy = arena->GameInPlay().Strategy;
    g.scored = result.blnScored;
    g.pairs = board.TileCount() / 2;
    g.tilesTurned = int(play.intClicks);
    // Times of day, as the score takes them; a game played over midnight still counts forward.
    g.seconds = ((arena->TimeOfDay() - play.dteStarted) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
    if (result.blnScored) {
        g.score = result.ThisScore;
        g.verdict = QString::fromLatin1(StyleOf(result.verdict).Key);
    }
    std::vector<PlayerOutcome> who = players ? players() : std::vector<PlayerOutcome>{};
    if (who.empty()) who.push_back({QStringLiteral("Player"), g.pairs, std::nullopt, std::nullopt});
    std::vector<GameRecord> rows;
    for (const auto& p : who) {
        GameRecord row = g;
        row.player = p.Name;
        if (who.size() > 1) {
            row.pairs = p.Pairs;
            row.tilesTurned = p.TilesTurned.value_or(row.tilesTurned);
        }
        row.computerStrength = p.ComputerStrength;
        rows.push_back(std::move(row));
    }
    return rows;
}

void ProgressRoom::GameEnded(const Judgement& result) {
    if (closed) return;
    BeginOpening();
    for (const auto& r : RowsOf(result)) record->Record(r);
}

ProgressRecord* ProgressRoom::Record() const { return record && record->HasOpened() ? record.get() : nullptr; }

ProgressRecord& ProgressRoom::WaitUntilOpen() {
    BeginOpening();
    record->WaitUntilOpen();
    return *record;
}

void ProgressRoom::CloseRecord() {
    if (std::exchange(closed, true) || !record) return;
    StopSender();
    record->SetOnWritten({});
    record->Close();
}

void ProgressRoom::SetWindowMaker(WindowMaker maker) { makeWindow = std::move(maker); }

void ProgressRoom::OpenProgress() {
    if (!window) {
        // The window is made at once and shows the record's rows when they come.
        BeginOpening();
        view = nullptr;
        if (makeWindow) {
            view = makeWindow(*record, arena);
        } else if (ProgressWindowModule* module = LoadWindowModule()) {
            view = module->MakeWindow(SourceOver(*record), arena);
        }
        if (!view) return;
        window = view->Dialog();
        window->setAttribute(Qt::WA_DeleteOnClose);
        PlaceWindow(window);
        // Told on the record's thread; the window is refreshed on its own.
        record->SetOnWritten([room = QPointer<ProgressRoom>(this)](const GameRecord&) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [room] {
                    if (room && room->window) room->view->Refresh();
                },
                Qt::QueuedConnection);
        });
        // The player and the set just played, where the record has them.
        const QString own = OwnSetName();
        const std::vector<PlayerOutcome> who = players ? players() : std::vector<PlayerOutcome>{};
        const QString player = who.empty() ? QStringLiteral("Player") : who.front().Name;
        view->Show(player, own.isEmpty() ? BuiltInSetName(arena->GameInPlay().Image) : own, !own.isEmpty());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QString ProgressRoom::OwnSetName() const {
    if (setName) return setName();
    const OwnDeck* deck = arena->OwnDeckInUse();
    return deck ? deck->Set().Name : QString();
}

QDialog* ProgressRoom::Window() const { return window.data(); }
