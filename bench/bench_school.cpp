// A school's computer room sending its games to the school's server: 30 machines, each with a
// record of 200 games not yet sent, start their senders at one moment against one private
// PostgreSQL server; timed from the first machine's start until the last has every game sent,
// and checked: every game on the server, none twice.
//   bench_school [TABLE-FILE] [ROUNDS]   one Markdown row per figure
//   bench_school --fill RECORD PLAYER N  a machine's record of N games not yet sent
//   bench_school --client RECORD         a machine: sends its record's games and ends once all are sent
//   bench_school --hang FOLDER           a server that takes connections on FOLDER/.s.PGSQL.5432 and
//                                        never answers, until it is killed
#include "services/progressrecord.h"
#include "services/recordsender.h"
#include "services/schoolsettings.h"
#include "tests/common/databaseserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Machines = 30;
constexpr int GamesEach = 200;

int Fill(const QString& path, const QString& player, int games) {
    ProgressRecord record(path);
    if (!record.IsOpen()) return 3;
    const QDateTime start(QDate(2027, 1, 4), QTime(9, 0), QTimeZone::utc());
    for (int n = 0; n < games; ++n) {
        GameRecord g;
        g.ended = start.addSecs(60 * n);
        g.player = player;
        g.imageSet = QStringLiteral("alphabet");
        g.level = 1 + n % 3;
        g.strategy = 1 + n % 2;
        g.scored = n % 2;
        g.pairs = 6 + 2 * (g.level - 1);
        g.tilesTurned = 2 * g.pairs + n % 11;
        g.seconds = n;
        if (g.scored) {
            g.score = 300 + n % 90;
            g.verdict = QStringLiteral("good");
        }
        record.Record(g);
    }
    return record.WaitForWrites(std::chrono::minutes(5)) ? 0 : 4;
}

int Client(const QString& path) {
    const auto school = ReadSchoolSettings();
    if (!school) return 6;
    ProgressRecord record(path);
    if (!record.IsOpen()) return 3;
    RecordSender sender(record.Outbox(), *school);
    return sender.WaitUntilAllSent(std::chrono::minutes(2)) ? 0 : 5;
}

[[noreturn]] void Hang(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.s.PGSQL.5432"));
    unlink(path.constData());  // one a killed server left
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof(address.sun_path) - 1));
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 64) != 0) {
        std::perror("bench_school --hang");
        std::exit(1);
    }
    for (;;) pause();
}

// Marks every game of a machine's record as not sent, for the next round.
bool Unsend(const QString& path) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unsend"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("UPDATE games SET sent = 0"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unsend"));
    return ok;
}

struct Round {
    double ms = 0;
    int rows = 0, ids = 0, twice = 0, failed = 0;
};

Round Send(const PrivateDatabaseServer& server, const QString& folder) {
    Round round;
    server.Sql(QStringLiteral("TRUNCATE games"), QStringLiteral("twindle"));
    std::vector<std::unique_ptr<QProcess>> machines;
    QElapsedTimer timer;
    timer.start();
    for (int m = 0; m < Machines; ++m) {
        machines.push_back(std::make_unique<QProcess>());
        machines.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        machines.back()->start(QCoreApplication::applicationFilePath(),
                               {QStringLiteral("--client"), QStringLiteral("%1/machine%2.sqlite").arg(folder).arg(m)});
    }
    for (auto& m : machines)
        if (!m->waitForFinished(180000) || m->exitCode() != 0) ++round.failed;
    round.ms = double(timer.nsecsElapsed()) / 1e6;
    const auto count = [&](const char* sql) {
        return server.Query(QString::fromLatin1(sql), QStringLiteral("twindle")).rows.value(0).toInt();
    };
    round.rows = count("SELECT count(*) FROM games");
    round.ids = count("SELECT count(DISTINCT id) FROM games");
    round.twice = count("SELECT count(*) FROM (SELECT player, seconds FROM games GROUP BY player, seconds HAVING count(*) > 1) AS d");
    return round;
}

int Bench(std::FILE* out, int rounds) {
    PrivateDatabaseServer server;
    if (const QString error = server.Start(); !error.isEmpty()) {
        std::fprintf(stderr, "bench_school: no private database server: %s\n", qPrintable(error));
        return 1;
    }
    if (server.MakeSchoolDatabase() != QString() || server.AddPupilLogin(QStringLiteral("lab")) != QString()) {
        std::fprintf(stderr, "bench_school: the school's database was not made\n");
        return 1;
    }
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("xdg/twindle")));
    QFile settings(folder.filePath(QStringLiteral("xdg/twindle/Twindle.ini")));
    if (!settings.open(QIODevice::WriteOnly)) return 1;
    settings.write("[School]\nService=school\nClass=2B\n");
    settings.close();
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", folder.filePath(QStringLiteral("xdg")).toLocal8Bit());

    std::vector<std::unique_ptr<QProcess>> fills;
    for (int m = 0; m < Machines; ++m) {
        fills.push_back(std::make_unique<QProcess>());
        fills.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fills.back()->start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--fill"), folder.filePath(QStringLiteral("machine%1.sqlite").arg(m)),
                             QStringLiteral("Pupil%1").arg(m), QString::number(GamesEach)});
    }
    for (auto& f : fills)
        if (!f->waitForFinished(300000) || f->exitCode() != 0) {
            std::fprintf(stderr, "bench_school: a machine's record was not made\n");
            return 1;
        }

    std::vector<double> times;
    bool whole = true;
    for (int r = 0; r < rounds; ++r) {
        if (r > 0)
            for (int m = 0; m < Machines; ++m)
                if (!Unsend(folder.filePath(QStringLiteral("machine%1.sqlite").arg(m)))) return 1;
        const Round round = Send(server, folder.path());
        std::fprintf(stderr, "round %d: %.0f ms, %d rows, %d ids, %d twice, %d machines failed\n", r, round.ms, round.rows, round.ids,
                     round.twice, round.failed);
        times.push_back(round.ms);
        whole = whole && round.failed == 0 && round.rows == Machines * GamesEach && round.ids == round.rows && round.twice == 0;
    }
    std::sort(times.begin(), times.end());
    std::fprintf(out,
                 "| A computer room: %d machines start at once, each sending %d games not yet sent, until the last has all sent "
                 "| %.0f ms (worst %.0f) | every one of the %d games on the server, none twice, in each of %d rounds | %s |\n",
                 Machines, GamesEach, times[times.size() / 2], times.back(), Machines * GamesEach, rounds, whole ? "met" : "**not met**");
    return whole ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--fill") == 0)
        return Fill(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && qstrcmp(argv[1], "--client") == 0) return Client(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--hang") == 0) Hang(QString::fromLocal8Bit(argv[2]));
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) return 2;
    const int result = Bench(out, argc > 2 ? std::atoi(argv[2]) : 3);
    if (out != stdout) std::fclose(out);
    return result;
}
