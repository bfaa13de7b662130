#include "progress/progressroom.h"

#include "arena/roomhost.h"
#include "arena/owndeck.h"
#include "model/choices.h"
#include "model/codes.h"
#include "model/score.h"
#include "progress/progresssource.h"
#include "progress/recordsource.h"
#include "services/logging.h"
#include "services/modulesearch.h"
#include "services/settings.h"
#include "modules/twindle_progress_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int SecondsPerDay = 24 * 3600;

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
    if (!module.pModule) qCInfo(lcProgress) << "no Progress window's module was found; looked for" << candidates;
    return module;
}

ProgressWindowModule* LoadWindowModule() {
    static const TypedModule<ProgressWindowModule> module = LoadModule();
    return module.pModule;
}

} // namespace

QStringList ProgressRoom::WindowModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(ProgressWindowPlaces, programFolder);
}

// What the room and its opening thread share: the record once open, and the games that ended
// before it was. The opening thread keeps it alive when the room goes first.
struct ProgressRoom::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<ProgressRecord> record;
    std::vector<GameRecord> waiting;
    bool opening = false;
    bool ready = false;
    bool closed = false;   // the window has closed: the record is closed as soon as it is open

    void Open(const QString& path) {
        auto opened = std::make_unique<ProgressRecord>(path);
        bool closeNow = false;
        {
            std::lock_guard lock(mutex);
            record = std::move(opened);
            for (const auto& g : waiting) record->Record(g);
            waiting.clear();
            ready = true;
            closeNow = closed;
        }
        changed.notify_all();
        // The window closed while the file was being opened: the games handed in are written
        // here, on this thread, while the close of the record allows.
        if (closeNow) record->Close();
    }
};

ProgressRoom::ProgressRoom(RoomHost* arena)
    : ProgressRoom(arena, Settings::ProgressPathFor(arena->SettingsPath(), QCoreApplication::applicationDirPath(),
                                                    Settings::DataHome())) {}

ProgressRoom::ProgressRoom(RoomHost* arena, QString recordPath)
    : QObject(arena), arena(arena), path(std::move(recordPath)), shared(std::make_shared<Shared>()) {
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
}

// The opening thread is waited for: a program that goes on (a test) must not have it running
// over the record's file later. The game itself ends without taking the room apart.
ProgressRoom::~ProgressRoom() {
    CloseRecord();
    if (opener.joinable()) opener.join();
}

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
    {
        std::lock_guard lock(shared->mutex);
        if (std::exchange(shared->opening, true)) return;
    }
    opener = std::thread([s = shared, p = path] { s->Open(p); });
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
        g.verdict = QString::fromLatin1(StyleOf(result.verdict).Caption);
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
    auto rows = RowsOf(result);
    {
        std::lock_guard lock(shared->mutex);
        if (shared->closed) return;
        if (!shared->ready) {
            for (auto& r : rows) shared->waiting.push_back(std::move(r));
        } else {
            for (const auto& r : rows) shared->record->Record(r);
            return;
        }
    }
    BeginOpening();
}

ProgressRecord* ProgressRoom::Record() const {
    std::lock_guard lock(shared->mutex);
    return shared->ready ? shared->record.get() : nullptr;
}

ProgressRecord& ProgressRoom::WaitUntilOpen() {
    BeginOpening();
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->ready; });
    return *shared->record;
}

void ProgressRoom::CloseRecord() {
    ProgressRecord* record = nullptr;
    {
        std::lock_guard lock(shared->mutex);
        if (std::exchange(shared->closed, true)) return;
        if (!shared->ready) {
            if (!shared->waiting.empty())
                qCInfo(lcProgress) << shared->waiting.size() << "games wait for the record" << path
                                   << "to open: they are written once it is";
            if (shared->opening) return;
            // Never opened: the games that ended are written on a thread of their own.
            shared->opening = true;
        } else {
            record = shared->record.get();
        }
    }
    if (record) {
        record->SetOnWritten({});
        record->Close();
    } else {
        opener = std::thread([s = shared, p = path] { s->Open(p); });
    }
}

void ProgressRoom::SetWindowMaker(WindowMaker maker) { makeWindow = std::move(maker); }

void ProgressRoom::OpenProgress() {
    if (!window) {
        ProgressRecord& record = WaitUntilOpen();
        view = nullptr;
        if (makeWindow) {
            view = makeWindow(record, arena);
        } else if (ProgressWindowModule* module = LoadWindowModule()) {
            view = module->MakeWindow(new RecordSource(record), arena);
        }
        if (!view) return;
        window = view->Dialog();
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Told on the writing thread; the window is refreshed on its own.
        record.SetOnWritten([room = QPointer<ProgressRoom>(this)](const GameRecord&) {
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
