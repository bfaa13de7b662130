// The games of a school's machines reach the school's server: each once, with its class, whether
// the server is up, stopped and started again, refusing, or the game is killed while it sends.
#include "services/progressrecord.h"
#include "services/recordsender.h"
#include "services/schoolsettings.h"
#include "tests/common/databaseserver.h"
#include "tests/common/logcapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <numeric>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QDateTime Start(QDate(2027, 1, 4), QTime(9, 0), QTimeZone::utc());

GameRecord Game(int n, QString player = QStringLiteral("Ana")) {
    GameRecord g;
    g.ended = Start.addSecs(60 * n);
    g.player = std::move(player);
    g.imageSet = QStringLiteral("alphabet");
    g.level = 1 + n % 3;
    g.strategy = 1 + n % 2;
    g.pairs = 6 + 2 * (g.level - 1);
    g.tilesTurned = 2 * g.pairs + n % 9;
    g.seconds = 30 + n;
    return g;
}

// Fast pauses, so that a test sees several tries in a moment.
RecordSender::Options Quick(int batch = 200) {
    RecordSender::Options o;
    o.first = 20ms;
    o.most = 200ms;
    o.batch = batch;
    return o;
}

// A school's server with the pupils' login "lab", and a machine of class 2B set up to use it:
// its service file and its system-wide settings, which the game's children inherit too.
class SchoolSender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid() && local.isValid());
        const QString error = server.Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(server.MakeSchoolDatabase(), QString());
        ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
        qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab")).toLocal8Bit());
        WriteSchoolSettings(QStringLiteral("school"));
        qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());
        const auto read = ReadSchoolSettings();
        ASSERT_TRUE(read.has_value());
        school = *read;
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("PGSERVICEFILE");
    }
    void WriteSchoolSettings(const QString& service) {
        QDir().mkpath(config.filePath("twindle"));
        QFile file(config.filePath("twindle/Twindle.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[School]\nService=%1\nClass=2B\n").arg(service).toUtf8());
    }
    QStringList ServerRows(const QString& sql) const {
        const auto answer = server.Query(sql, QStringLiteral("twindle"));
        EXPECT_EQ(answer.error, QString());
        return answer.rows;
    }
    // The games on the server, one line each: player and seconds, sorted.
    QStringList ServerGames() const {
        return ServerRows(QStringLiteral("SELECT player || ' ' || seconds FROM games ORDER BY player, seconds"));
    }
    static QStringList GamesOf(const QString& player, int count, int first = 0) {
        QStringList games;
        for (int n = first; n < first + count; ++n) games << QStringLiteral("%1 %2").arg(player).arg(n);
        std::sort(games.begin(), games.end(), [](const QString& a, const QString& b) {
            return a.section(' ', 0, 0) != b.section(' ', 0, 0) ? a < b : a.section(' ', 1).toInt() < b.section(' ', 1).toInt();
        });
        return games;
    }
    static size_t UnsentIn(ProgressRecord& record) {
        const auto unsent = record.Outbox().TakeUnsent(1 << 20);
        return unsent ? unsent->size() : size_t(-1);
    }

    QTemporaryDir config, local;
    PrivateDatabaseServer server;
    SchoolSettings school;
};

TEST_F(SchoolSender, EveryGameRecordedWithTheServerUpArrivesOnceWithItsClass) {
    ProgressRecord record(local.filePath("progress.sqlite"));
    ASSERT_TRUE(record.IsOpen());
    // A game recorded before the sender started goes as well as those after.
    record.Record(Game(0));
    ASSERT_TRUE(record.WaitForWrites(20s));
    RecordSender sender(record.Outbox(), school, Quick());
    GameRecord scored = Game(1, QStringLiteral("Łucja \"Lu\", 李"));
    scored.scored = true;
    scored.score = 412;
    scored.verdict = QStringLiteral("wow");
    scored.computerStrength = 2;
    GameRecord own = Game(2, QStringLiteral("Ben"));
    own.imageSet = QStringLiteral("Our farm");
    own.ownSet = true;
    for (const auto& g : {scored, own}) record.Record(g);
    ASSERT_TRUE(record.WaitForWrites(20s));
    ASSERT_TRUE(sender.WaitUntilAllSent(30s)) << "the games did not all reach the server";
    EXPECT_EQ(ServerRows(QStringLiteral(
                  "SELECT concat_ws('|', class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, "
                  "tiles_turned, seconds, coalesce(score::text, '-'), coalesce(verdict, '-'), coalesce(computer_strength::text, '-')) "
                  "FROM games ORDER BY ended_at")),
              (QStringList{"2B|2027-01-04T09:00:00.000Z|Ana|alphabet|0|1|1|0|6|12|30|-|-|-",
                           "2B|2027-01-04T09:01:00.000Z|Łucja \"Lu\", 李|alphabet|0|2|2|1|8|17|31|412|wow|2",
                           "2B|2027-01-04T09:02:00.000Z|Ben|Our farm|1|3|1|0|10|22|32|-|-|-"}));
    EXPECT_EQ(UnsentIn(record), 0u) << "games the server holds are still to be sent";
    std::set<QString> sent;
    for (const auto& r : ServerRows(QStringLiteral("SELECT id FROM games"))) sent.insert(r);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(SchoolSender, TwoMachinesWithRecordsOfTheirOwnSendEveryGameOnce) {
    constexpr int Count = 120;
    QProcess a, b;
    a.start(SENDER_CHILD_PATH, {local.filePath("a.sqlite"), "Ana", "0", QString::number(Count), "7"});
    b.start(SENDER_CHILD_PATH, {local.filePath("b.sqlite"), "Ben", "0", QString::number(Count), "7"});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(ServerGames(), GamesOf("Ana", Count) + GamesOf("Ben", Count));
    EXPECT_EQ(ServerRows(QStringLiteral("SELECT count(DISTINCT id) FROM games")), QStringList{QString::number(2 * Count)});
}

TEST_F(SchoolSender, GamesPlayedWhileTheServerIsStoppedArriveOnceItIsBack) {
    LogCapture log;
    ProgressRecord record(local.filePath("progress.sqlite"));
    RecordSender sender(record.Outbox(), school, Quick(3));
    for (int n = 0; n < 5; ++n) record.Record(Game(n));
    ASSERT_TRUE(record.WaitForWrites(20s));
    ASSERT_TRUE(sender.WaitUntilAllSent(30s));
    server.Stop();
    for (int n = 5; n < 15; ++n) record.Record(Game(n));
    ASSERT_TRUE(record.WaitForWrites(20s)) << "the game waited for the server";
    EXPECT_FALSE(sender.WaitUntilAllSent(500ms)) << "games were taken as sent to a stopped server";
    EXPECT_EQ(UnsentIn(record), 10u);
    EXPECT_EQ(log.Lines("twindle.school").size(), 1u) << "a server that is down is not told once";
    ASSERT_EQ(server.Start(), QString());
    ASSERT_TRUE(sender.WaitUntilAllSent(30s)) << "the games played while the server was stopped never arrived";
    EXPECT_EQ(ServerGames(), GamesOf("Ana", 15, 30));
    EXPECT_EQ(UnsentIn(record), 0u);
}

// After a failure the sender pauses long, but the next finished game sends at once.
TEST_F(SchoolSender, ANewGameEndsThePauseAfterTheServerWasDown) {
    server.Stop();
    ProgressRecord record(local.filePath("progress.sqlite"));
    RecordSender::Options slow;
    slow.first = std::chrono::minutes(10);
    slow.most = std::chrono::minutes(10);
    RecordSender sender(record.Outbox(), school, slow);
    record.Record(Game(0));
    ASSERT_TRUE(record.WaitForWrites(20s));
    EXPECT_FALSE(sender.WaitUntilAllSent(500ms));
    ASSERT_EQ(server.Start(), QString());
    record.Record(Game(1));
    ASSERT_TRUE(record.WaitForWrites(20s));
    ASSERT_TRUE(sender.WaitUntilAllSent(20s)) << "the games waited out the pause after a new game";
    EXPECT_EQ(ServerGames(), GamesOf("Ana", 2, 30));
}

// The pupils' role refused what the game sends: the game goes on, its games stay on the machine
// to be sent, the trouble is told once however often it is tried, and they go once it is mended.
TEST_F(SchoolSender, ARefusingServerIsToldOnceAndTheGamesWaitOnTheMachine) {
    struct Refusal {
        const char* What;
        const char* Break;
        const char* Mend;
        const char* Told;  // part of the line told
    };
    const std::vector<Refusal> refusals{
        {"a server of another version", "UPDATE twindle_schema SET version = 2", "UPDATE twindle_schema SET version = 1", "version 2"},
        {"the pupils' role may not add games", "REVOKE INSERT ON games FROM twindle_pupil", "GRANT INSERT ON games TO twindle_pupil",
         "permission denied"},
        {"no such login", "ALTER ROLE lab NOLOGIN", "ALTER ROLE lab LOGIN", "not permitted to log in"},
    };
    int player = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.What);
        ASSERT_EQ(server.Sql(QString::fromLatin1(r.Break), QStringLiteral("twindle")), QString());
        const QString name = QStringLiteral("Kid%1").arg(player++);
        LogCapture log;
        ProgressRecord record(local.filePath(name + ".sqlite"));
        RecordSender sender(record.Outbox(), school, Quick());
        for (int n = 0; n < 4; ++n) {
            record.Record(Game(n, name));
            ASSERT_TRUE(record.WaitForWrites(20s)) << "the game waited for the server";
            QThread::msleep(100);
        }
        EXPECT_FALSE(sender.WaitUntilAllSent(300ms));
        EXPECT_EQ(record.Games(name, "alphabet", false).size(), 4u);
        EXPECT_EQ(UnsentIn(record), 4u);
        const auto lines = log.Lines("twindle.school");
        ASSERT_EQ(lines.size(), 1u) << "the refusal is not told once";
        EXPECT_TRUE(lines.front().contains(QLatin1String(r.Told))) << lines.front().toStdString();
        EXPECT_TRUE(ServerRows(QStringLiteral("SELECT player FROM games WHERE player = '%1'").arg(name)).isEmpty());
        ASSERT_EQ(server.Sql(QString::fromLatin1(r.Mend), QStringLiteral("twindle")), QString());
        ASSERT_TRUE(sender.WaitUntilAllSent(30s)) << "the games never went once the server took them";
        EXPECT_EQ(ServerRows(QStringLiteral("SELECT count(*) FROM games WHERE player = '%1'").arg(name)), QStringList{"4"});
    }
}

// A copy of the game killed at any moment while it records and sends, started again on the same
// record each time: the record keeps every game it committed, and the server holds each once.
TEST_F(SchoolSender, AGameKilledAtAnyMomentWhileItSendsLosesNoGameAndSendsNoneTwice) {
    constexpr int Kills = 100;
    const QString path = local.filePath("progress.sqlite");
    int recorded = 0;  // games in the record so far: the next copy goes on from there
    QRandomGenerator chance(31);
    for (int run = 0; run < Kills; ++run) {
        QProcess copy;
        copy.start(SENDER_CHILD_PATH, {path, "Kim", QString::number(recorded), "100000", "3"});
        ASSERT_TRUE(copy.waitForStarted());
        usleep(chance.bounded(10000, 150000));
        kill(pid_t(copy.processId()), SIGKILL);
        ASSERT_TRUE(copy.waitForFinished());
        std::set<int> committed;
        for (const QByteArray& line : copy.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) committed.insert(line.toInt());
        ProgressRecord record(path);
        ASSERT_TRUE(record.IsOpen()) << "after kill " << run;
        const auto games = record.Games("Kim", "alphabet", false);
        std::vector<int> seconds;
        for (const auto& g : games) seconds.push_back(g.seconds);
        std::sort(seconds.begin(), seconds.end());
        std::vector<int> expected(seconds.size());
        std::iota(expected.begin(), expected.end(), 0);
        ASSERT_EQ(seconds, expected) << "after kill " << run;
        for (int s : committed) ASSERT_LT(s, int(seconds.size())) << "a committed game was lost after kill " << run;
        recorded = int(seconds.size());
    }
    ASSERT_GT(recorded, 0);
    // The next start sends what the last copy left.
    QProcess last;
    last.start(SENDER_CHILD_PATH, {path, "Kim", QString::number(recorded), "0", "3"});
    ASSERT_TRUE(last.waitForFinished(120000));
    ASSERT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();
    EXPECT_EQ(ServerGames(), GamesOf("Kim", recorded));
    ProgressRecord record(path);
    EXPECT_EQ(UnsentIn(record), 0u);
    EXPECT_EQ(ServerRows(QStringLiteral("SELECT count(DISTINCT id) FROM games")), QStringList{QString::number(recorded)});
}

// A server that takes the connection and never answers: the game quits at once all the same.
TEST_F(SchoolSender, TheGameQuitsAtOnceWhileTheServerHangs) {
    // A socket that listens and never answers, where the service sends the game.
    QTemporaryDir hang(QStringLiteral("/tmp/hang.XXXXXX"));
    const QByteArray socketPath = QFile::encodeName(hang.filePath(".s.PGSQL.5432"));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    QFile service(local.filePath("hang.conf"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[school]\nhost=%1\ndbname=twindle\nuser=lab\n").arg(hang.path()).toUtf8());
    service.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGSERVICEFILE", service.fileName());
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.start(SENDER_CHILD_PATH, {local.filePath("progress.sqlite"), "Ana", "0", "3", "200", "quit"});
    ASSERT_TRUE(copy.waitForStarted());
    QElapsedTimer quitting;
    QByteArray said;
    while (!said.contains("quit") && copy.state() == QProcess::Running) {
        copy.waitForReadyRead(100);
        said += copy.readAllStandardOutput();
    }
    quitting.start();
    ASSERT_TRUE(copy.waitForFinished(4000)) << "the game waited for a server that never answers";
    EXPECT_LT(quitting.elapsed(), 1000) << "the game waited for a server that never answers";
    EXPECT_EQ(copy.exitCode(), 0);
    close(listener);
    ProgressRecord record(local.filePath("progress.sqlite"));
    EXPECT_EQ(record.Games("Ana", "alphabet", false).size(), 3u);
    EXPECT_EQ(UnsentIn(record), 3u);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
