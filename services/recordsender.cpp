#include "services/recordsender.h"

#include "services/schoolserver.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

Q_DECLARE_LOGGING_CATEGORY(lcSchool)

namespace {

std::atomic<int> senderCounter{0};

// The server's columns in the order each game's values are bound.
constexpr const char* ServerColumns = "id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, "
                                      "tiles_turned, seconds, score, verdict, computer_strength";
constexpr int ServerColumnCount = 15;

QVariant Optional(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }

// Why a batch did not reach the server, or nothing when it was committed there.
using Trouble = std::optional<QString>;

} // namespace

struct RecordSender::State {
    RecordOutbox outbox;
    SchoolSettings school;
    Options options;
    QString connectionName = QStringLiteral("twindle.school.sender.%1").arg(senderCounter.fetch_add(1));

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    bool woken = true;     // a game was committed since the last look: the unsent games go at once
    bool busy = false;     // reading the record or talking to the server: a stop does not wait
    bool allSent = false;  // the last round ended with nothing left to send
    std::thread thread;

    // The sending thread alone touches these.
    QString toldTrouble;   // the trouble told last, so that a server refusing over and over is told once

    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }
    void Run();
    // Sends every unsent game; true when none is left, nullopt when the record has closed.
    std::optional<bool> SendAll();
    Trouble SendBatch(const std::vector<UnsentGame>& games);
    Trouble Insert(QSqlDatabase& db, const std::vector<UnsentGame>& games);
    void Tell(const QString& trouble);
};

void RecordSender::State::Tell(const QString& trouble) {
    if (trouble == toldTrouble) return;
    toldTrouble = trouble;
    if (trouble.isEmpty())
        qCInfo(lcSchool).noquote() << "the games of this machine reach the school's server" << school.service << "again";
    else
        qCWarning(lcSchool).noquote() << "the games stay on this machine, to be sent to the school's server" << school.service
                                      << "later:" << trouble;
}

Trouble RecordSender::State::SendBatch(const std::vector<UnsentGame>& games) {
    Trouble trouble;
    {
        SchoolConnection server = OpenSchoolConnection(school.service, connectionName);
        if (server.error.isEmpty())
            trouble = Insert(server.database, games);
        else
            trouble = server.error;
    }
    CloseSchoolConnection(connectionName);
    return trouble;
}

Trouble RecordSender::State::Insert(QSqlDatabase& db, const std::vector<UnsentGame>& games) {
    QString sql = QStringLiteral("INSERT INTO games (%1) VALUES ").arg(QLatin1String(ServerColumns));
    QString row = QStringLiteral("(?") + QStringLiteral(", ?").repeated(ServerColumnCount - 1) + QLatin1Char(')');
    for (size_t n = 0; n < games.size(); ++n) sql += (n ? QStringLiteral(", ") : QString()) + row;
    // No conflict target: the pupils' role may not read the games, which naming the id would need;
    // the id is the table's only unique key, so a game the server holds already is skipped.
    sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    Trouble trouble;
    {
        QSqlQuery q(db);
        if (!db.transaction()) {
            trouble = db.lastError().text();
        } else if (!q.prepare(sql)) {
            trouble = q.lastError().text();
        } else {
            for (const UnsentGame& u : games) {
                const GameRecord& g = u.game;
                for (const QVariant& v :
                     {QVariant(u.id), QVariant(school.className), QVariant(ProgressRecord::TimeText(g.ended)), QVariant(g.player),
                      QVariant(g.imageSet), QVariant(int(g.ownSet)), QVariant(g.level), QVariant(g.strategy), QVariant(int(g.scored)),
                      QVariant(g.pairs), QVariant(g.tilesTurned), QVariant(g.seconds), Optional(g.score),
                      g.scored ? QVariant(g.verdict) : QVariant(QMetaType(QMetaType::QString)), Optional(g.computerStrength)})
                    q.addBindValue(v);
            }
            if (!q.exec()) trouble = q.lastError().text();
            else if (!db.commit()) trouble = db.lastError().text();
        }
        if (trouble) db.rollback();
    }
    return trouble;
}

std::optional<bool> RecordSender::State::SendAll() {
    for (;;) {
        if (Stopping()) return false;
        const auto games = outbox.TakeUnsent(options.batch);
        if (!games) return std::nullopt;
        if (games->empty()) return true;
        if (Stopping()) return false;
        if (const Trouble trouble = SendBatch(*games)) {
            Tell(*trouble);
            return false;
        }
        Tell(QString());
        QStringList ids;
        for (const UnsentGame& u : *games) ids << u.id;
        // Not marked (the record closing, a full disk): sent again later and kept once there.
        if (!outbox.MarkSent(ids)) return false;
    }
}

void RecordSender::State::Run() {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds pause = options.first;
    bool retrying = false;  // a pause after a failure, until retryAt
    Clock::time_point retryAt;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            const auto ready = [this] { return stopping || woken; };
            if (retrying)
                changed.wait_until(lock, retryAt, ready);
            else
                changed.wait(lock, ready);
            if (stopping) return;
            woken = false;
            busy = true;
            allSent = false;
        }
        const std::optional<bool> done = SendAll();
        std::lock_guard lock(mutex);
        busy = false;
        if (stopping || !done) return;
        if (*done) {
            pause = options.first;
            retrying = false;
            allSent = !woken;
        } else {
            // Machines that lost the server together come back spread over a fifth of the pause.
            const auto spread = std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(pause.count() / 5) + 1));
            retrying = true;
            retryAt = Clock::now() + pause + spread;
            pause = std::min(pause * 2, options.most);
        }
        changed.notify_all();
    }
}

RecordSender::RecordSender(RecordOutbox outbox, SchoolSettings school) : RecordSender(std::move(outbox), std::move(school), Options{}) {}

RecordSender::RecordSender(RecordOutbox outbox, SchoolSettings school, Options options) : state(std::make_shared<State>()) {
    state->outbox = std::move(outbox);
    state->school = std::move(school);
    state->options = options;
    // Each game the record commits ends the wait; a sender that has ended is not kept alive by it.
    state->outbox.SetOnCommitted([weak = std::weak_ptr<State>(state)] {
        if (const auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->woken = true;
            s->allSent = false;
            s->changed.notify_all();
        }
    });
    // The thread holds the state, so that it outlives a stop that did not wait for it.
    state->thread = std::thread([s = state] { s->Run(); });
}

RecordSender::~RecordSender() { Stop(); }

void RecordSender::Stop() {
    bool idle = false;
    {
        std::lock_guard lock(state->mutex);
        if (state->stopping) return;
        state->stopping = true;
        idle = !state->busy;
        state->changed.notify_all();
    }
    if (idle)
        state->thread.join();
    else
        state->thread.detach();
}

bool RecordSender::WaitUntilAllSent(std::chrono::milliseconds wait) const {
    std::unique_lock lock(state->mutex);
    return state->changed.wait_for(lock, wait, [this] { return state->allSent && !state->woken; });
}
