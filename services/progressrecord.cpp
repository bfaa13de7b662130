#include "services/progressrecord.h"
#include "services/answerlater.h"
#include "services/gamerows.h"

#include "services/logging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Each version's steps, applied in order from the file's version to the newest. The statements
// are plain SQL that a database server runs as well, but for the ids made for older games, which
// use SQLite's own random bytes.
const std::vector<std::vector<const char*>> Migrations = {
    // 1: the games
    {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
     "CREATE TABLE games (ended_at TEXT NOT NULL, player TEXT NOT NULL, image_set TEXT NOT NULL, "
     "level INTEGER NOT NULL, strategy INTEGER NOT NULL, scored INTEGER NOT NULL, pairs INTEGER NOT NULL, "
     "tiles_turned INTEGER NOT NULL, seconds INTEGER NOT NULL, score INTEGER, verdict TEXT)",
     "INSERT INTO schema_version (version) VALUES (1)"},
    // 2: own sets apart from built-in ones, the computer's strength, and reading one player's set fast
    {"ALTER TABLE games ADD COLUMN own_set INTEGER NOT NULL DEFAULT 0",
     "ALTER TABLE games ADD COLUMN computer_strength INTEGER",
     "CREATE INDEX games_by_player_set ON games (player, image_set, own_set, ended_at)",
     "UPDATE schema_version SET version = 2"},
    // 3: built-in sets and verdicts filed under their keys instead of the captions shown for them,
    // so that a record reads the same whatever the captions become; other words stay as they are
    {"UPDATE games SET image_set = 'alphabet' WHERE own_set = 0 AND image_set = 'Alphabet'",
     "UPDATE games SET image_set = 'math' WHERE own_set = 0 AND image_set = 'Math'",
     "UPDATE games SET image_set = 'patterns' WHERE own_set = 0 AND image_set = 'Patterns'",
     "UPDATE games SET image_set = 'pictures' WHERE own_set = 0 AND image_set = 'Pictures'",
     "UPDATE games SET image_set = 'sounds' WHERE own_set = 0 AND image_set = 'Sounds'",
     "UPDATE games SET verdict = 'best-yet' WHERE verdict = 'Best Yet'",
     "UPDATE games SET verdict = 'wow' WHERE verdict = 'WOW!'",
     "UPDATE games SET verdict = 'got-em' WHERE verdict = 'Got ''Em!'",
     "UPDATE games SET verdict = 'good-play' WHERE verdict = 'Good Play!'",
     "UPDATE schema_version SET version = 3"},
    // 4: an id of its own for every game (a random UUID), so that a school's server keeps a game
    // sent twice once, and whether it has been sent there
    {"ALTER TABLE games ADD COLUMN id TEXT",
     "ALTER TABLE games ADD COLUMN sent INTEGER NOT NULL DEFAULT 0",
     "UPDATE games SET id = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
     "substr(hex(randomblob(2)), 2) || '-' || substr('89AB', 1 + (abs(random()) % 4), 1) || "
     "substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6))) WHERE id IS NULL",
     "CREATE UNIQUE INDEX games_by_id ON games (id)",
     "CREATE INDEX games_unsent ON games (sent) WHERE sent = 0",
     "UPDATE schema_version SET version = 4"},
};

constexpr const char* Columns = GameColumns;


QVariant Optional(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }

GameRecord FromRow(const QSqlQuery& q) { return GameFromRow(q); }

// Marks the file as a record of this game ("Twnd") in its header, beside the record's own id.
constexpr int ApplicationId = 0x54776e64;

// SQLite's primary result code, without the extended part.
int Code(const QSqlError& e) { return e.nativeErrorCode().toInt() & 0xff; }

// SQLite's own codes for a file that is not a database, or one whose pages are damaged.
bool IsDamage(const QSqlError& e) { return Code(e) == 11 || Code(e) == 26; }

// Another copy of the game holds the file for a moment.
bool IsBusy(const QSqlError& e) { return Code(e) == 5 || Code(e) == 6; }

QSqlError Damage(const QString& why) { return QSqlError(QString(), why, QSqlError::StatementError, QStringLiteral("11")); }

// Gives each connection a name unique in the process: addDatabase with a name in use would replace
// the older connection under its owner.
std::atomic<int> connectionCounter{0};

// A connection of its own for the calling thread, removed when it goes. The file is named by a
// URI that never makes a file (the record makes its own), and a connection that SQLite opened
// through a link (its own name for the file differs) is closed before any statement runs, since
// Qt's driver cannot ask SQLite not to follow links.
class Connection {
public:
    // mode: SQLite's "rw", "ro", or "ro&immutable=1" for the main file alone, without its log.
    explicit Connection(const QString& file, const char* mode = "rw")
        : name(QStringLiteral("twindle.progress.%1").arg(connectionCounter.fetch_add(1))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=") +
                           QLatin1String(mode));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(ProgressRecord::BusyTimeout.count()));
        opened = db.open();
        if (!opened) {
            error = db.lastError();
            return;
        }
        QSqlQuery q(db);
        QString openedAs;
        if (q.exec(QStringLiteral("PRAGMA database_list")))
            while (q.next())
                if (q.value(1).toString() == QLatin1String("main")) openedAs = q.value(2).toString();
        q.finish();
        if (openedAs != file) {
            opened = false;
            error = QSqlError(QString(), QStringLiteral("opened through a link, as %1").arg(openedAs),
                              QSqlError::ConnectionError);
        }
    }
    ~Connection() {
        { QSqlDatabase::database(name, false).close(); }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(name, false); }
    bool opened = false;
    QSqlError error;

private:
    QString name;
};

struct Failure {
    QSqlError error;
    QString what;
};

std::optional<Failure> Exec(QSqlQuery& q, const QString& sql) {
    if (q.exec(sql)) return std::nullopt;
    return Failure{q.lastError(), sql};
}

// Repeats a step of opening while another copy of the game holds the file, as long as `until`
// allows: some of SQLite's locks (switching to WAL, a read turning into a write) fail at once
// instead of waiting out the busy timeout.
template <typename Step>
auto Retrying(std::chrono::steady_clock::time_point until, Step step) {
    for (;;) {
        auto failure = step();
        if (!failure || !IsBusy(failure->error) || std::chrono::steady_clock::now() >= until) return failure;
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(5, 30)));
    }
}

// The record's identity, kept in the file's header: the game's mark and the record's random id.
struct Identity {
    int application = 0;
    int id = 0;
    bool operator==(const Identity&) const = default;
    bool IsRecord() const { return application == ApplicationId && id != 0; }
};

std::optional<Failure> ReadIdentity(QSqlQuery& q, Identity& identity) {
    if (auto f = Exec(q, QStringLiteral("PRAGMA application_id"))) return f;
    identity.application = q.next() ? q.value(0).toInt() : 0;
    if (auto f = Exec(q, QStringLiteral("PRAGMA user_version"))) return f;
    identity.id = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return std::nullopt;
}

// The file's schema version, 0 for a file without tables.
std::optional<Failure> ReadVersion(QSqlQuery& q, int& version) {
    version = 0;
    // The SQLite catalogue; a server would ask its information schema.
    if (auto f = Exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")))
        return f;
    if (!q.next()) return std::nullopt;
    if (auto f = Exec(q, QStringLiteral("SELECT version FROM schema_version"))) return f;
    // A version table without a row cannot come from a finished migration, so it counts as damage.
    if (!q.next())
        return Failure{QSqlError(QString(), QStringLiteral("no schema version"), QSqlError::StatementError, QStringLiteral("11")),
                       QStringLiteral("schema_version")};
    version = q.value(0).toInt();
    // This error carries no native code, so IsDamage is false for it and the newer file is not
    // moved aside.
    if (version > ProgressRecord::SchemaVersion)
        return Failure{QSqlError(QString(), QStringLiteral("written by a newer version of the game (%1)").arg(version),
                                 QSqlError::StatementError),
                       QStringLiteral("schema_version")};
    return std::nullopt;
}

// Checks the file as it is, without changing it (a connection that only reads never writes the
// log into the file when it closes): its pages, and that its log belongs to it. The record's id is
// read from the main file alone and again through the log; a log of another database would
// replace the page that holds it. Damage when the file is not to be used; nullopt otherwise,
// also when the check could not run (a new copy's file still being made), which the writing
// connection then meets.
std::optional<Failure> Check(const QString& file, std::chrono::steady_clock::time_point until) {
    std::optional<Identity> kept;
    {
        Connection alone(file, "ro&immutable=1");
        QSqlQuery q(alone.Db());
        Identity identity;
        if (alone.opened && !ReadIdentity(q, identity)) kept = identity;
    }
    Connection view(file, "ro");
    if (!view.opened) return std::nullopt;
    QSqlQuery q(view.Db());
    auto failure = Retrying(until, [&]() -> std::optional<Failure> {
        // The whole check, so that an index that disagrees with its games is found as well.
        if (auto f = Exec(q, QStringLiteral("PRAGMA integrity_check"))) return f;
        const QString first = q.next() ? q.value(0).toString() : QString();
        q.finish();
        if (first != QLatin1String("ok")) return Failure{Damage(QStringLiteral("damaged pages: %1").arg(first)),
                                                         QStringLiteral("integrity_check")};
        Identity seen;
        if (auto f = ReadIdentity(q, seen)) return f;
        if (kept && kept->IsRecord() && seen != *kept)
            return Failure{Damage(QStringLiteral("its log belongs to another database")), QStringLiteral("record id")};
        return std::nullopt;
    });
    if (failure && IsDamage(failure->error)) return failure;
    return std::nullopt;
}

// Brings the file to the newest schema in one transaction, with the record's id where it has none,
// then turns on WAL. A new file gets its id before WAL, so that the id is in the main file from
// the start. A newer game's file is left as it is. nullopt when the file is ready.
std::optional<Failure> Prepare(const QSqlDatabase& db, int& recordId) {
    QSqlQuery q(db);
    int version = 0;
    Identity identity;
    if (auto f = ReadVersion(q, version)) return f;
    q.finish();
    if (auto f = ReadIdentity(q, identity)) return f;
    if (version < ProgressRecord::SchemaVersion || !identity.IsRecord()) {
        // Taken at once for writing, so that two copies opening an old file at once migrate it once.
        if (auto f = Exec(q, QStringLiteral("BEGIN IMMEDIATE"))) return f;
        const auto fail = [&](std::optional<Failure> f) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return f;
        };
        if (auto f = ReadVersion(q, version)) return fail(f);
        q.finish();
        if (auto f = ReadIdentity(q, identity)) return fail(f);
        if (!identity.IsRecord()) {
            identity = {ApplicationId, int(QRandomGenerator::system()->bounded(1u, 0x7fffffffu))};
            if (auto f = Exec(q, QStringLiteral("PRAGMA application_id = %1").arg(identity.application))) return fail(f);
            if (auto f = Exec(q, QStringLiteral("PRAGMA user_version = %1").arg(identity.id))) return fail(f);
        }
        for (int v = version; v < ProgressRecord::SchemaVersion; ++v)
            for (const char* sql : Migrations[size_t(v)])
                if (auto f = Exec(q, QString::fromLatin1(sql))) return fail(f);
        if (auto f = Exec(q, QStringLiteral("COMMIT"))) return fail(f);
    }
    if (auto f = Exec(q, QStringLiteral("PRAGMA journal_mode=WAL"))) return f;
    // SQLite answers the old mode, without an error, when another copy kept it from changing.
    if (!q.next() || q.value(0).toString() != QLatin1String("wal"))
        return Failure{QSqlError(QString(), QStringLiteral("still in journal mode %1").arg(q.value(0).toString()),
                                 QSqlError::StatementError, QStringLiteral("5")),
                       QStringLiteral("PRAGMA journal_mode=WAL")};
    q.finish();
    recordId = identity.id;
    return std::nullopt;
}

// The first of the record and the files SQLite keeps beside it that is there and is not a plain
// file of its own (a link above all): the record is then not used.
std::optional<QString> FirstLink(const QString& path) {
    for (const char* tail : {"", "-wal", "-shm"}) {
        const QString name = path + QLatin1String(tail);
        struct stat st {};
        if (lstat(QFile::encodeName(name).constData(), &st) == 0 && !S_ISREG(st.st_mode)) return name;
    }
    return std::nullopt;
}

// Makes the record's file, with the player's rights alone, unless it is there already; SQLite
// then makes its log and shared memory with the same rights. A file the game did not make keeps
// its rights, and nothing is made through a link.
bool MakeIfMissing(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    const bool ok = fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

// Beside the record until the player has been told: the name its damaged file was moved to, so
// that a run that never opened the Progress window leaves the telling to a later one.
QString UntoldPath(const QString& record) { return record + QStringLiteral(".moved-aside"); }

} // namespace

struct ProgressRecord::State {
    QString path;
    QString file;              // the path with its folder's links resolved, as SQLite names it
    // Set on the record's thread while it opens; read elsewhere only once `opened` is ready.
    int recordId = 0;
    bool open = false;
    bool readOnly = false;     // not open, yet its games are read through a connection that only reads
    std::optional<QString> refusedLink;
    std::promise<void> openedPromise;
    std::shared_future<void> opened = openedPromise.get_future().share();

    // The record's thread alone touches these.
    std::optional<QString> movedAside;
    std::unique_ptr<Connection> connection;
    std::function<void(const GameRecord&)> onWritten;
    std::function<void()> onCommitted;
    int dropped = 0;           // games still queued when the close's wait ran out

    std::atomic<int> pending{0};       // games handed in and not yet written or lost
    std::atomic<bool> closed{false};   // no more is asked of the record
    std::atomic<bool> abandoned{false}; // the close's wait ran out: drop what is still queued
    QThread* thread = nullptr;
    QObject* context = nullptr;        // lives on the record's thread; jobs run in its event loop

    void Open();
    void OpenToRead();
    std::optional<QString> TakeMovedAside();
    void Write(const GameRecord& g);
    bool ForgetNow(const QString& player);
    std::vector<GameRecord> ReadGames(const QString& player, const QString& imageSet, bool ownSet) const;
    QStringList ReadPlayers() const;
    std::vector<std::pair<QString, bool>> ReadImageSets(const QString& player) const;
    std::optional<std::vector<UnsentGame>> ReadUnsent(int most) const;
    bool MarkSentNow(const QStringList& ids);

    // Runs job on the record's thread after everything asked before it; false once closed.
    template <typename Job> bool Post(Job&& job) {
        if (closed.load()) return false;
        QMetaObject::invokeMethod(context, std::forward<Job>(job), Qt::QueuedConnection);
        return true;
    }
};

namespace {

// Runs work on the record's thread and waits for its result, at most `most`; fallback otherwise.
template <typename T, typename Work>
T Wait(const std::shared_ptr<ProgressRecord::State>& s, Work work, T fallback,
       std::chrono::milliseconds most = std::chrono::hours(24)) {
    Q_ASSERT(QThread::currentThread() != s->thread);
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    if (!s->Post([s, promise, work]() mutable { promise->set_value(work(*s)); })) return fallback;
    if (future.wait_for(most) != std::future_status::ready) return fallback;
    // A job still queued when the record's thread ended is dropped without an answer.
    try {
        return future.get();
    } catch (const std::future_error&) {
        return fallback;
    }
}

// Runs work on the record's thread and hands its result to answer on the asking thread, unless
// `context` is gone by then; a closed record answers with the fallback.
template <typename T, typename Work>
void Ask(const std::shared_ptr<ProgressRecord::State>& s, Work work, T fallback, QObject* context,
         std::function<void(T)> answer) {
    const auto deliver = AnswerLater(context, std::move(answer));
    if (!s->Post([s, work, deliver]() mutable { deliver(work(*s)); })) deliver(std::move(fallback));
}

} // namespace

void ProgressRecord::State::Write(const GameRecord& g) {
    QSqlDatabase conn = connection->Db();
    const auto lost = [&](const QSqlError& e) {
        qCInfo(lcProgress).noquote() << "game of" << g.player << "ended" << TimeText(g.ended)
                                        << "not recorded in" << path << ":" << e.text();
    };
    if (!conn.transaction()) return lost(conn.lastError());
    QSqlQuery q(conn);
    // Every change carries the page that holds the record's id, so that a log of this game's
    // written for another record is always told apart at the next open.
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(recordId))) {
        const QSqlError e = q.lastError();
        conn.rollback();
        return lost(e);
    }
    q.prepare(QStringLiteral("INSERT INTO games (id, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(Columns)));
    const QVariantList values = {QUuid::createUuid().toString(QUuid::WithoutBraces), TimeText(g.ended), g.player,      g.imageSet,   int(g.ownSet), g.level,
                                 g.strategy,        int(g.scored), g.pairs,      g.tilesTurned, g.seconds,
                                 Optional(g.score), g.scored ? QVariant(g.verdict) : QVariant(QMetaType(QMetaType::QString)),
                                 Optional(g.computerStrength)};
    for (const auto& v : values) q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        conn.rollback();
        return lost(e);
    }
    if (!conn.commit()) {
        const QSqlError e = conn.lastError();
        conn.rollback();
        return lost(e);
    }
    if (onWritten) onWritten(g);
    if (onCommitted) onCommitted();
}

bool ProgressRecord::State::ForgetNow(const QString& player) {
    if (!open) return false;
    QSqlDatabase conn = connection->Db();
    QSqlQuery q(conn);
    const bool begun = conn.transaction() && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(recordId));
    q.prepare(QStringLiteral("DELETE FROM games WHERE player = ?"));
    q.addBindValue(player);
    const bool ok = begun && q.exec() && conn.commit();
    if (!ok) {
        qCInfo(lcProgress).noquote() << "the games of" << player << "were not forgotten in" << path << ":"
                                        << q.lastError().text() << conn.lastError().text();
        conn.rollback();
    }
    return ok;
}

void ProgressRecord::State::Open() {
    const QString& given = path;
    QDir().mkpath(QFileInfo(given).absolutePath());
    const QString folder = QFileInfo(QFileInfo(given).absolutePath()).canonicalFilePath();
    file = folder.isEmpty() ? QFileInfo(given).absoluteFilePath() : folder + QLatin1Char('/') + QFileInfo(given).fileName();
    const auto refuse = [&](const QString& link) {
        qCInfo(lcProgress).noquote() << "the record" << given << "is not used:" << link
                                        << "is a link or not a plain file, and nothing is written through it";
        refusedLink = link;
    };
    // Two copies of the game opening a new record at once wait for each other this long at most.
    const auto until = std::chrono::steady_clock::now() + 2 * BusyTimeout;
    const auto tryOpen = [&]() -> std::optional<Failure> {
        if (!MakeIfMissing(file))
            return Failure{QSqlError(QString(), QString::fromLocal8Bit(strerror(errno)), QSqlError::ConnectionError),
                           QStringLiteral("create")};
        if (auto f = Check(file, until)) return f;
        Connection c(file);
        if (!c.opened) return Failure{c.error, QStringLiteral("open")};
        return Retrying(until, [&] { return Prepare(c.Db(), recordId); });
    };
    if (const auto link = FirstLink(given)) {
        refuse(*link);
        return;
    }
    if (QFile untold(UntoldPath(given)); untold.open(QIODevice::ReadOnly))
        if (const QString name = QString::fromUtf8(untold.read(4096)); !name.isEmpty()) movedAside = name;
    auto failure = tryOpen();
    if (failure && IsDamage(failure->error)) {
        // Kept for whoever wants to look into it; the player's games go on in a new file.
        QString aside = given + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        for (int n = 2; QFileInfo::exists(aside); ++n) aside = aside.section(QLatin1Char('~'), 0, 0) + QStringLiteral("~%1").arg(n);
        if (QFile::rename(given, aside)) {
            for (const char* tail : {"-wal", "-shm"})
                if (QFileInfo::exists(given + QLatin1String(tail))) QFile::rename(given + QLatin1String(tail), aside + QLatin1String(tail));
            qCInfo(lcProgress).noquote() << "the record" << given << "was damaged (" << failure->error.text()
                                            << ") and is kept as" << aside << "; a new one is started";
            movedAside = aside;
            QSaveFile untold(UntoldPath(given));
            if (!untold.open(QIODevice::WriteOnly) || untold.write(aside.toUtf8()) < 0 || !untold.commit())
                qCInfo(lcProgress).noquote() << "the record moved aside is told only in this run:" << untold.errorString();
            if (const auto link = FirstLink(given)) {
                refuse(*link);
                return;
            }
            failure = tryOpen();
        }
    }
    if (failure) {
        if (const auto link = FirstLink(given)) {
            refuse(*link);
            return;
        }
        qCInfo(lcProgress).noquote() << "the record" << given << "cannot be used:" << failure->what
                                        << failure->error.text();
        if (QFileInfo::exists(file)) OpenToRead();
        return;
    }
    // Open means ready to write: the connection that writes and reads is made before.
    connection = std::make_unique<Connection>(file);
    // A file the player may not write is read, and no game is handed to it.
    if (access(QFile::encodeName(file).constData(), W_OK) != 0) {
        qCInfo(lcProgress).noquote() << "the record" << given << "can only be read: games are not recorded";
        readOnly = true;
        return;
    }
    open = true;
}

// A record of this version that cannot be written is read as it is: through its log where SQLite
// can keep its shared memory beside it, else the main file alone (a closed record has no log).
void ProgressRecord::State::OpenToRead() {
    for (const char* mode : {"ro", "ro&immutable=1"}) {
        auto reader = std::make_unique<Connection>(file, mode);
        if (!reader->opened) continue;
        int version = 0;
        {
            QSqlQuery q(reader->Db());
            if (ReadVersion(q, version) || version != ProgressRecord::SchemaVersion ||
                !q.exec(QStringLiteral("SELECT count(*) FROM games")))
                continue;
        }
        qCInfo(lcProgress).noquote() << "the record" << path << "can only be read: games are not recorded";
        connection = std::move(reader);
        readOnly = true;
        return;
    }
}

std::optional<QString> ProgressRecord::State::TakeMovedAside() {
    if (movedAside) QFile::remove(UntoldPath(path));
    return std::exchange(movedAside, std::nullopt);
}

ProgressRecord::ProgressRecord(QString path) : ProgressRecord(std::move(path), InBackground{}) { WaitUntilOpen(); }

ProgressRecord::ProgressRecord(QString path, InBackground) : state(std::make_shared<State>()) {
    state->path = std::move(path);
    state->thread = new QThread;
    state->thread->setObjectName(QStringLiteral("Twindle record"));
    state->context = new QObject;
    state->context->moveToThread(state->thread);
    state->thread->start();
    state->Post([s = state] {
        s->Open();
        s->openedPromise.set_value();
    });
}

ProgressRecord::~ProgressRecord() { Close(); }

bool ProgressRecord::HasOpened() const { return state->opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

void ProgressRecord::WaitUntilOpen() const { state->opened.wait(); }

bool ProgressRecord::IsOpen() const {
    WaitUntilOpen();
    return state->open;
}

std::optional<QString> ProgressRecord::TakeMovedAside() {
    return Wait<std::optional<QString>>(state, [](State& s) { return s.TakeMovedAside(); }, std::nullopt);
}

bool ProgressRecord::CanOnlyBeRead() const {
    WaitUntilOpen();
    return state->readOnly;
}

std::optional<QString> ProgressRecord::RefusedLink() const {
    WaitUntilOpen();
    return state->refusedLink;
}

const QString& ProgressRecord::Path() const { return state->path; }

QString ProgressRecord::TimeText(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")); }

RecordOutbox ProgressRecord::Outbox() const {
    RecordOutbox outbox;
    outbox.state = state;
    return outbox;
}

void ProgressRecord::SetOnWritten(std::function<void(const GameRecord&)> onWritten) {
    state->Post([s = state, onWritten = std::move(onWritten)] { s->onWritten = onWritten; });
}

void ProgressRecord::Record(const GameRecord& game) {
    // A record known not to be open says so at once; one still opening takes the game in its queue.
    const bool lost = HasOpened() && !state->open;
    ++state->pending;
    const bool queued = !lost && state->Post([s = state, game] {
        if (s->abandoned.load())
            ++s->dropped;
        else if (!s->open)
            qCInfo(lcProgress).noquote() << "game of" << game.player << "not recorded: the record" << s->path << "is not open";
        else
            s->Write(game);
        --s->pending;
    });
    if (queued) return;
    --state->pending;
    qCInfo(lcProgress).noquote() << "game of" << game.player << "not recorded: the record" << state->path << "is not open";
}

bool ProgressRecord::WaitForWrites(std::chrono::milliseconds wait) const {
    if (state->pending.load() == 0) return true;
    if (state->closed.load()) return false;
    return Wait<bool>(state, [](State&) { return true; }, false, wait);
}

void ProgressRecord::Close() {
    if (!state->thread || state->closed.exchange(true)) return;
    QThread* thread = std::exchange(state->thread, nullptr);
    QObject* context = std::exchange(state->context, nullptr);
    QMetaObject::invokeMethod(
        context,
        [s = state] {
            if (s->dropped > 0)
                qCInfo(lcProgress) << s->dropped << "games not recorded in" << s->path
                                   << ": the game closed before they were written";
            s->connection.reset();
            s->onCommitted = nullptr;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread->wait(QDeadlineTimer(CloseWait))) {
        delete context;
        delete thread;
        return;
    }
    // The thread keeps the state alive while it finishes the game in hand, drops the rest and ends
    // on its own; a program that ends first takes it along.
    state->abandoned = true;
    QObject::connect(thread, &QThread::finished, thread, [context] { delete context; }, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

bool ProgressRecord::Forget(const QString& player) {
    return Wait<bool>(state, [player](State& s) { return s.ForgetNow(player); }, false, BusyTimeout * 2);
}

std::vector<GameRecord> ProgressRecord::State::ReadGames(const QString& player, const QString& imageSet, bool ownSet) const {
    std::vector<GameRecord> games;
    if (!connection) return games;
    QSqlQuery q(connection->Db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM games WHERE player = ? AND image_set = ? AND own_set = ? "
                             "ORDER BY ended_at DESC")
                  .arg(QLatin1String(Columns)));
    q.addBindValue(player);
    q.addBindValue(imageSet);
    q.addBindValue(int(ownSet));
    if (!q.exec()) qCInfo(lcProgress).noquote() << "the games of" << player << "cannot be read:" << q.lastError().text();
    while (q.next()) games.push_back(FromRow(q));
    return games;
}

QStringList ProgressRecord::State::ReadPlayers() const {
    QStringList players;
    if (!connection) return players;
    QSqlQuery q(connection->Db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT DISTINCT player FROM games ORDER BY player")))
        qCInfo(lcProgress).noquote() << "the players cannot be read:" << q.lastError().text();
    while (q.next()) players << q.value(0).toString();
    return players;
}

std::vector<std::pair<QString, bool>> ProgressRecord::State::ReadImageSets(const QString& player) const {
    std::vector<std::pair<QString, bool>> sets;
    if (!connection) return sets;
    QSqlQuery q(connection->Db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DISTINCT image_set, own_set FROM games%1 ORDER BY image_set, own_set")
                  .arg(player.isEmpty() ? QString() : QStringLiteral(" WHERE player = ?")));
    if (!player.isEmpty()) q.addBindValue(player);
    if (!q.exec()) qCInfo(lcProgress).noquote() << "the image sets cannot be read:" << q.lastError().text();
    while (q.next()) sets.emplace_back(q.value(0).toString(), q.value(1).toInt() != 0);
    return sets;
}

std::vector<GameRecord> ProgressRecord::Games(const QString& player, const QString& imageSet, bool ownSet) const {
    return Wait<std::vector<GameRecord>>(state, [=](State& s) { return s.ReadGames(player, imageSet, ownSet); }, {});
}

QStringList ProgressRecord::Players() const {
    return Wait<QStringList>(state, [](State& s) { return s.ReadPlayers(); }, {});
}

std::vector<std::pair<QString, bool>> ProgressRecord::ImageSets(const QString& player) const {
    return Wait<std::vector<std::pair<QString, bool>>>(state, [player](State& s) { return s.ReadImageSets(player); }, {});
}

void ProgressRecord::AskState(QObject* context, Answer<RecordState> answer) {
    Ask<RecordState>(
        state, [](State& s) { return RecordState{s.open, s.TakeMovedAside(), s.refusedLink, s.readOnly}; },
        RecordState{}, context, std::move(answer));
}

void ProgressRecord::AskPlayers(QObject* context, Answer<QStringList> answer) const {
    Ask<QStringList>(state, [](State& s) { return s.ReadPlayers(); }, {}, context, std::move(answer));
}

void ProgressRecord::AskImageSets(const QString& player, QObject* context,
                                  Answer<std::vector<std::pair<QString, bool>>> answer) const {
    Ask<std::vector<std::pair<QString, bool>>>(state, [player](State& s) { return s.ReadImageSets(player); }, {}, context,
                                               std::move(answer));
}

void ProgressRecord::AskGames(const QString& player, const QString& imageSet, bool ownSet, QObject* context,
                              Answer<std::vector<GameRecord>> answer) const {
    Ask<std::vector<GameRecord>>(state, [=](State& s) { return s.ReadGames(player, imageSet, ownSet); }, {}, context,
                                 std::move(answer));
}

void ProgressRecord::AskForget(const QString& player, QObject* context, Answer<bool> answer) {
    Ask<bool>(state, [player](State& s) { return s.ForgetNow(player); }, false, context, std::move(answer));
}

std::optional<std::vector<UnsentGame>> ProgressRecord::State::ReadUnsent(int most) const {
    if (!open) return std::nullopt;
    std::vector<UnsentGame> games;
    QSqlQuery q(connection->Db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, id FROM games WHERE sent = 0 AND id IS NOT NULL ORDER BY rowid LIMIT ?")
                  .arg(QLatin1String(Columns)));
    q.addBindValue(most);
    if (!q.exec()) {
        qCInfo(lcProgress).noquote() << "the games to send cannot be read:" << q.lastError().text();
        return std::nullopt;
    }
    while (q.next()) games.push_back({q.value(13).toString(), FromRow(q)});
    return games;
}

bool ProgressRecord::State::MarkSentNow(const QStringList& ids) {
    if (!open) return false;
    QSqlDatabase conn = connection->Db();
    QSqlQuery q(conn);
    bool ok = conn.transaction() && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(recordId));
    if (ok) ok = q.prepare(QStringLiteral("UPDATE games SET sent = 1 WHERE id = ?"));
    for (const QString& id : ids) {
        if (!ok) break;
        q.addBindValue(id);
        ok = q.exec();
    }
    ok = ok && conn.commit();
    if (!ok) {
        qCInfo(lcProgress).noquote() << "the games sent to the school's server were not marked sent in" << path << ":"
                                        << q.lastError().text() << conn.lastError().text();
        conn.rollback();
    }
    return ok;
}

std::optional<std::vector<UnsentGame>> RecordOutbox::TakeUnsent(int most) const {
    return Wait<std::optional<std::vector<UnsentGame>>>(
        state, [most](ProgressRecord::State& s) { return s.ReadUnsent(most); }, std::nullopt, ProgressRecord::BusyTimeout * 2);
}

bool RecordOutbox::MarkSent(const QStringList& ids) const {
    return Wait<bool>(state, [ids](ProgressRecord::State& s) { return s.MarkSentNow(ids); }, false, ProgressRecord::BusyTimeout * 2);
}

void RecordOutbox::SetOnCommitted(std::function<void()> committed) const {
    state->Post([s = state, committed = std::move(committed)] { s->onCommitted = committed; });
}

GameRecord GameFromRow(const QSqlQuery& q) {
    GameRecord g;
    g.ended = QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs);
    g.player = q.value(1).toString();
    g.imageSet = q.value(2).toString();
    g.ownSet = q.value(3).toInt() != 0;
    g.level = q.value(4).toInt();
    g.strategy = q.value(5).toInt();
    g.scored = q.value(6).toInt() != 0;
    g.pairs = q.value(7).toInt();
    g.tilesTurned = q.value(8).toInt();
    g.seconds = q.value(9).toInt();
    if (!q.value(10).isNull()) g.score = q.value(10).toInt();
    g.verdict = q.value(11).toString();
    if (!q.value(12).isNull()) g.computerStrength = q.value(12).toInt();
    return g;
}
