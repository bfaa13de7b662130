#include "progress/schoolsource.h"

#include "services/answerlater.h"
#include "services/gamerows.h"
#include "services/schoolserver.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <atomic>

namespace {

Q_LOGGING_CATEGORY(lcTeacher, "twindle.school.teacher")

std::atomic<int> connectionCounter{0};

constexpr const char* Columns = GameColumns;

QString TimeText(const QDateTime& t) { return ProgressRecord::TimeText(t); }

GameRecord FromRow(const QSqlQuery& q) { return GameFromRow(q); }

} // namespace

struct SchoolSource::Server {
    QString service;
    QString name = QStringLiteral("twindle.school.teacher.%1").arg(connectionCounter.fetch_add(1));
    bool connected = false;  // the server's thread alone touches these and the connection
    bool broken = false;     // a query failed: the connection is made again at the next question
    QThread* thread = nullptr;
    QObject* context = nullptr;  // lives on the server's thread; jobs run in its event loop

    // The open connection, made first where there is none; empty with `error` told otherwise.
    std::optional<QSqlDatabase> Connect(QString* error) {
        if (std::exchange(broken, false)) Disconnect();
        if (connected) return QSqlDatabase::database(name, false);
        SchoolConnection c = OpenSchoolConnection(service, name);
        if (!c.error.isEmpty()) {
            qCInfo(lcTeacher).noquote() << "the school's server" << service << "cannot be read:" << c.error;
            if (error) *error = c.error;
            c.database = QSqlDatabase();
            CloseSchoolConnection(name);
            return std::nullopt;
        }
        connected = true;
        return c.database;
    }
    void Disconnect() {
        if (!std::exchange(connected, false)) return;
        CloseSchoolConnection(name);
    }
    // Runs a query with its values bound; a failure is logged and the connection made again next
    // time, since a server that went away leaves a connection that only fails.
    bool Run(QSqlQuery& q, const QString& sql, const QVariantList& values, QString* error = nullptr) {
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        ok = ok && q.exec();
        if (!ok) {
            qCInfo(lcTeacher).noquote() << "the school's server" << service << "refused:" << q.lastError().text();
            if (error) *error = q.lastError().text();
            broken = true;
        }
        return ok;
    }

    // Runs job on the server's thread after everything asked before it.
    template <typename Job> void Post(Job&& job) {
        QMetaObject::invokeMethod(context, std::forward<Job>(job), Qt::QueuedConnection);
    }
};

namespace {

// Runs work on the server's thread and hands its result to answer on the asking thread, unless
// `context` is gone by then.
template <typename T, typename Work>
void Ask(const std::shared_ptr<SchoolSource::Server>& server, Work work, QObject* context, std::function<void(T)> answer) {
    server->Post([server, work, deliver = AnswerLater(context, std::move(answer))]() mutable { deliver(work(*server)); });
}

} // namespace

SchoolSource::SchoolSource(std::unique_ptr<ProgressSource> local, SchoolSettings school)
    : local(std::move(local)), school(std::move(school)), server(std::make_shared<Server>()) {
    server->service = this->school.service;
    server->thread = new QThread;
    server->thread->setObjectName(QStringLiteral("Twindle school"));
    server->context = new QObject;
    server->context->moveToThread(server->thread);
    server->thread->start();
}

SchoolSource::~SchoolSource() {
    QThread* thread = server->thread;
    QObject* context = server->context;
    server->Post([s = server] {
        s->Disconnect();
        QThread::currentThread()->quit();
    });
    if (thread->wait(QDeadlineTimer(100))) {
        delete context;
        delete thread;
        return;
    }
    QObject::connect(thread, &QThread::finished, thread, [context] { delete context; }, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void SchoolSource::State(QObject* context, Answer<RecordState> answer) { local->State(context, std::move(answer)); }

void SchoolSource::Classes(QObject* context, Answer<SchoolClasses> answer) {
    Ask<SchoolClasses>(
        server,
        [preferred = school.className](Server& s) {
            SchoolClasses found{true, {}, preferred, {}};
            const auto db = s.Connect(&found.error);
            if (!db) return found;
            QSqlQuery q(*db);
            if (!s.Run(q, QStringLiteral("SELECT class FROM teacher_classes WHERE teacher = current_user ORDER BY class"), {},
                       &found.error))
                return found;
            while (q.next()) found.classes << q.value(0).toString();
            if (found.classes.isEmpty()) found.error = QStringLiteral("no class is given to this teacher's login");
            return found;
        },
        context, std::move(answer));
}

void SchoolSource::Players(const QString& className, QObject* context, Answer<QStringList> answer) {
    if (className.isEmpty()) return local->Players(className, context, std::move(answer));
    Ask<QStringList>(
        server,
        [className](Server& s) {
            QStringList players;
            const auto db = s.Connect(nullptr);
            if (!db) return players;
            QSqlQuery q(*db);
            if (s.Run(q, QStringLiteral("SELECT DISTINCT player FROM games WHERE class = ? ORDER BY player"), {className}))
                while (q.next()) players << q.value(0).toString();
            return players;
        },
        context, std::move(answer));
}

void SchoolSource::ImageSets(const QString& className, const QString& player, QObject* context,
                             Answer<std::vector<ImageSetKey>> answer) {
    if (className.isEmpty()) return local->ImageSets(className, player, context, std::move(answer));
    Ask<std::vector<ImageSetKey>>(
        server,
        [className, player](Server& s) {
            std::vector<ImageSetKey> sets;
            const auto db = s.Connect(nullptr);
            if (!db) return sets;
            QSqlQuery q(*db);
            QVariantList values{className};
            if (!player.isEmpty()) values << player;
            if (s.Run(q,
                      QStringLiteral("SELECT DISTINCT image_set, own_set FROM games WHERE class = ?%1 ORDER BY image_set, own_set")
                          .arg(player.isEmpty() ? QString() : QStringLiteral(" AND player = ?")),
                      values))
                while (q.next()) sets.emplace_back(q.value(0).toString(), q.value(1).toInt() != 0);
            return sets;
        },
        context, std::move(answer));
}

void SchoolSource::Games(const QString& className, const QString& player, const std::optional<ImageSetKey>& set,
                         QObject* context, Answer<std::vector<GameRecord>> answer) {
    if (className.isEmpty()) return local->Games(className, player, set, context, std::move(answer));
    Ask<std::vector<GameRecord>>(
        server,
        [className, player, set](Server& s) {
            std::vector<GameRecord> games;
            const auto db = s.Connect(nullptr);
            if (!db) return games;
            QSqlQuery q(*db);
            QString where = QStringLiteral("class = ?");
            QVariantList values{className};
            if (!player.isEmpty()) {
                where += QStringLiteral(" AND player = ?");
                values << player;
            }
            if (set) {
                where += QStringLiteral(" AND image_set = ? AND own_set = ?");
                values << set->first << int(set->second);
            }
            if (s.Run(q, QStringLiteral("SELECT %1 FROM games WHERE %2 ORDER BY ended_at DESC, player")
                             .arg(QLatin1String(Columns), where),
                      values))
                while (q.next()) games.push_back(FromRow(q));
            return games;
        },
        context, std::move(answer));
}

void SchoolSource::Overview(const QString& className, const QDateTime& weekStart, QObject* context,
                            Answer<std::vector<PupilWeek>> answer) {
    if (className.isEmpty()) return local->Overview(className, weekStart, context, std::move(answer));
    Ask<std::vector<PupilWeek>>(
        server,
        [className, since = TimeText(weekStart)](Server& s) {
            std::vector<PupilWeek> pupils;
            const auto db = s.Connect(nullptr);
            if (!db) return pupils;
            QSqlQuery q(*db);
            // Plain SQL both engines run: the week's games counted and summed by a CASE each.
            if (s.Run(q,
                      QStringLiteral("SELECT player, count(*), "
                                     "sum(CASE WHEN ended_at >= ? THEN 1 ELSE 0 END), "
                                     "sum(CASE WHEN ended_at >= ? AND pairs > 0 THEN tiles_turned ELSE 0 END), "
                                     "sum(CASE WHEN ended_at >= ? AND pairs > 0 THEN pairs ELSE 0 END) "
                                     "FROM games WHERE class = ? GROUP BY player ORDER BY player"),
                      {since, since, since, className}))
                while (q.next()) {
                    PupilWeek p;
                    p.player = q.value(0).toString();
                    p.games = q.value(1).toInt();
                    p.gamesThisWeek = q.value(2).toInt();
                    const double pairs = q.value(4).toDouble();
                    if (pairs > 0) p.turnsPerPair = q.value(3).toDouble() / pairs;
                    pupils.push_back(p);
                }
            return pupils;
        },
        context, std::move(answer));
}

void SchoolSource::Forget(const QString& className, const QString& player, QObject* context, Answer<bool> answer) {
    if (className.isEmpty()) return local->Forget(className, player, context, std::move(answer));
    // The guard is the window: the record's answer comes to it as the server's did.
    Ask<bool>(
        server,
        [className, player](Server& s) {
            const auto db = s.Connect(nullptr);
            if (!db) return false;
            QSqlQuery q(*db);
            return s.Run(q, QStringLiteral("DELETE FROM games WHERE class = ? AND player = ?"), {className, player});
        },
        context,
        [this, player, context, answer = std::move(answer)](bool deleted) {
            if (!deleted) return answer(false);
            local->Forget(QString(), player, context, answer);
        });
}
