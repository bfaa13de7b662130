// The school's server as an administrator sets it up with share/twindle-school.sql, and the
// game's connection to it through a libpq service.

#include "services/schoolserver.h"
#include "services/schoolsettings.h"
#include "tests/common/databaseserver.h"
#include "tests/common/logcapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A finished game of `player` in `className`, as a machine sends it, under the id `id`.
QString GameRow(const QString& id, const QString& className, const QString& player) {
    return QStringLiteral("INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, "
                          "pairs, tiles_turned, seconds, score, verdict, computer_strength) VALUES ('%1', '%2', "
                          "'2027-01-03T10:00:00.000Z', '%3', 'alphabet', 0, 1, 1, 1, 6, 20, 40, 90, 'Good', NULL) "
                          "ON CONFLICT DO NOTHING")
        .arg(id, className, player);
}

const QString Ann2B = QStringLiteral("6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b11");
const QString Ben2B = QStringLiteral("6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b12");
const QString Cem3A = QStringLiteral("6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b13");

class SchoolServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString error = server.Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(server.MakeSchoolDatabase(), QString());
    }
    // Runs `sql` in the school's database as `user` (the superuser by default); psql's words on failure.
    QString As(const QString& user, const QString& sql) const { return server.Sql(sql, Db, user); }
    QStringList Rows(const QString& sql, const QString& user = PrivateDatabaseServer::Admin) const {
        const auto answer = server.Query(sql, Db, user);
        EXPECT_EQ(answer.error, QString()) << sql.toStdString();
        return answer.rows;
    }
    // Games of both classes, a pupils' login for the lab, and a teacher of each class.
    void AddTwoClasses() {
        ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
        ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("mrs_berg"), {QStringLiteral("2B")}), QString());
        ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("mr_alder"), {QStringLiteral("3A")}), QString());
        ASSERT_EQ(As(QStringLiteral("lab"), GameRow(Ann2B, QStringLiteral("2B"), QStringLiteral("Ann"))), QString());
        ASSERT_EQ(As(QStringLiteral("lab"), GameRow(Ben2B, QStringLiteral("2B"), QStringLiteral("Ben"))), QString());
        ASSERT_EQ(As(QStringLiteral("lab"), GameRow(Cem3A, QStringLiteral("3A"), QStringLiteral("Cem"))), QString());
    }
    static inline const QString Db = QStringLiteral("twindle");
    PrivateDatabaseServer server;
};

TEST_F(SchoolServer, TheSetupFileRunsAgainWithoutHarm) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    ASSERT_EQ(server.Sql(QStringLiteral("INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, "
                                        "scored, pairs, tiles_turned, seconds) VALUES ('6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b11', "
                                        "'2B', '2027-01-03T10:00:00.000Z', 'Ann', 'alphabet', 0, 1, 1, 0, 6, 20, 40)"),
                         QStringLiteral("twindle")),
              QString());
    EXPECT_EQ(server.RunSetupFile(), QString());
    EXPECT_EQ(server.Query(QStringLiteral("SELECT count(*) FROM games"), QStringLiteral("twindle")).rows, QStringList{"1"});
    EXPECT_EQ(server.Query(QStringLiteral("SELECT version FROM twindle_schema"), QStringLiteral("twindle")).rows, QStringList{"1"});
}

TEST_F(SchoolServer, TheGameConnectsThroughItsServiceAndReadsTheVersion) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab")).toLocal8Bit());
    EXPECT_EQ(OpenSchoolConnection(QStringLiteral("school"), QStringLiteral("test")).error, QString());
    CloseSchoolConnection(QStringLiteral("test"));
    EXPECT_NE(OpenSchoolConnection(QStringLiteral("no-such-service"), QStringLiteral("test")).error, QString());
    CloseSchoolConnection(QStringLiteral("test"));
}

// What a pupils' login tries beyond adding games, each of which the server refuses.
struct Refused {
    const char* what;
    const char* sql;
};

TEST_F(SchoolServer, APupilsMachineMayOnlyAddGames) {
    ASSERT_NO_FATAL_FAILURE(AddTwoClasses());
    const Refused cases[] = {
        {"reading the class's games", "SELECT player FROM games"},
        {"counting the games", "SELECT count(*) FROM games"},
        {"changing a game's player", "UPDATE games SET player = 'Zoe'"},
        {"changing one game it sent", "UPDATE games SET tiles_turned = 12 WHERE id = '6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b11'"},
        {"deleting the games", "DELETE FROM games"},
        {"deleting one game it sent", "DELETE FROM games WHERE id = '6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b11'"},
        {"emptying the table", "TRUNCATE games"},
        {"overwriting a game sent before",
         "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, tiles_turned, "
         "seconds) VALUES ('6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b11', '2B', 'x', 'Zoe', 'x', 0, 1, 1, 0, 6, 6, 1) "
         "ON CONFLICT (id) DO UPDATE SET player = 'Zoe'"},
        {"reading back what it added",
         "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, tiles_turned, "
         "seconds) VALUES ('6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b21', '2B', 'x', 'Zoe', 'x', 0, 1, 1, 0, 6, 6, 1) RETURNING player"},
        {"setting the server's time of arrival",
         "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, tiles_turned, "
         "seconds, received_at) VALUES ('6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b22', '2B', 'x', 'Zoe', 'x', 0, 1, 1, 0, 6, 6, 1, "
         "'2020-01-01')"},
        {"reading the teachers' classes", "SELECT class FROM teacher_classes"},
        {"giving a teacher a class", "INSERT INTO teacher_classes VALUES ('mrs_berg', '3A')"},
        {"changing the layout's version", "UPDATE twindle_schema SET version = 2"},
        {"making a table of its own", "CREATE TABLE notes (t text)"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(As(QStringLiteral("lab"), QString::fromLatin1(c.sql)).contains(QStringLiteral("permission denied")));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT player || ' ' || tiles_turned FROM games ORDER BY player")),
              (QStringList{"Ann 20", "Ben 20", "Cem 20"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM teacher_classes")), QStringList{"2"});
}

TEST_F(SchoolServer, AGameSentTwiceIsKeptOnceAsFirstSent) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    ASSERT_EQ(As(QStringLiteral("lab"), GameRow(Ann2B, QStringLiteral("2B"), QStringLiteral("Ann"))), QString());
    EXPECT_EQ(As(QStringLiteral("lab"), GameRow(Ann2B, QStringLiteral("2B"), QStringLiteral("Ann"))), QString());
    EXPECT_EQ(As(QStringLiteral("lab"), GameRow(Ann2B, QStringLiteral("3A"), QStringLiteral("Zoe"))), QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT class || ' ' || player FROM games")), QStringList{"2B Ann"});
    // The server stamps the arrival itself.
    EXPECT_EQ(Rows(QStringLiteral("SELECT received_at > now() - interval '1 hour' FROM games")), QStringList{"t"});
}

TEST_F(SchoolServer, ATeacherSeesAndForgetsOnlyHerOwnClasses) {
    ASSERT_NO_FATAL_FAILURE(AddTwoClasses());
    const QString berg = QStringLiteral("mrs_berg");
    EXPECT_EQ(Rows(QStringLiteral("SELECT class || ' ' || player FROM games ORDER BY player"), berg),
              (QStringList{"2B Ann", "2B Ben"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM games WHERE class = '3A'"), berg), QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT class FROM teacher_classes"), berg), QStringList{"2B"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT teacher || ' ' || class FROM teacher_classes"), QStringLiteral("mr_alder")),
              QStringList{"mr_alder 3A"});
    // Forgetting 3A's pupil from 2B's machine removes nothing; forgetting her own pupil does.
    EXPECT_EQ(Rows(QStringLiteral("WITH gone AS (DELETE FROM games WHERE player = 'Cem' RETURNING 1) SELECT count(*) FROM gone"), berg),
              QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("WITH gone AS (DELETE FROM games RETURNING 1) SELECT count(*) FROM gone"), berg), QStringList{"2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT class || ' ' || player FROM games")), QStringList{"3A Cem"});

    const Refused cases[] = {
        {"changing a game of her class", "UPDATE games SET tiles_turned = 12"},
        {"emptying the table", "TRUNCATE games"},
        {"giving herself another class", "INSERT INTO teacher_classes VALUES ('mrs_berg', '3A')"},
        {"taking a class from a colleague", "DELETE FROM teacher_classes"},
        {"renaming her class", "UPDATE teacher_classes SET class = '3A'"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(As(berg, QString::fromLatin1(c.sql)).contains(QStringLiteral("permission denied")));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT teacher || ' ' || class FROM teacher_classes ORDER BY 1")),
              (QStringList{"mr_alder 3A", "mrs_berg 2B"}));
}

TEST_F(SchoolServer, ATeacherOfTwoClassesSeesBothAndHerMachineRecordsItsOwnGames) {
    ASSERT_NO_FATAL_FAILURE(AddTwoClasses());
    ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("ms_head"), {QStringLiteral("2B"), QStringLiteral("3A")}), QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM games"), QStringLiteral("ms_head")), QStringList{"3"});
    EXPECT_EQ(As(QStringLiteral("mrs_berg"), GameRow(QStringLiteral("6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b31"), QStringLiteral("2B"),
                                                     QStringLiteral("Mrs Berg"))),
              QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM games WHERE class = '2B'"), QStringLiteral("mrs_berg")), QStringList{"3"});
}

TEST_F(SchoolServer, RunningTheSetupFileAgainKeepsTheSchoolAndSetsTheRightsBack) {
    ASSERT_NO_FATAL_FAILURE(AddTwoClasses());
    // Rights widened by hand are what the file says again after it runs.
    ASSERT_EQ(As(PrivateDatabaseServer::Admin, QStringLiteral("GRANT SELECT, UPDATE, DELETE ON games TO twindle_pupil")), QString());
    ASSERT_EQ(server.RunSetupFile(), QString());
    ASSERT_EQ(server.RunSetupFile(), QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM games")), QStringList{"3"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT version FROM twindle_schema")), QStringList{"1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM teacher_classes")), QStringList{"2"});
    EXPECT_TRUE(As(QStringLiteral("lab"), QStringLiteral("SELECT player FROM games")).contains(QStringLiteral("permission denied")));
    EXPECT_TRUE(As(QStringLiteral("lab"), QStringLiteral("DELETE FROM games")).contains(QStringLiteral("permission denied")));
    EXPECT_EQ(As(QStringLiteral("lab"), GameRow(QStringLiteral("6f1c0f2e-6b7a-4c55-9a53-0d7f3f2a9b41"), QStringLiteral("3A"),
                                                QStringLiteral("Dan"))),
              QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT player FROM games ORDER BY player"), QStringLiteral("mr_alder")), (QStringList{"Cem", "Dan"}));
}

TEST_F(SchoolServer, TheSetupFileRefusesADatabaseOfALaterVersionAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(AddTwoClasses());
    ASSERT_EQ(As(PrivateDatabaseServer::Admin, QStringLiteral("UPDATE twindle_schema SET version = 2; "
                                                               "GRANT SELECT ON games TO twindle_pupil")),
              QString());
    EXPECT_TRUE(server.RunSetupFile().contains(QStringLiteral("version 2")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT version FROM twindle_schema")), QStringList{"2"});
    // The later version's rights stay as it set them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT has_table_privilege('twindle_pupil', 'games', 'SELECT')")), QStringList{"t"});
}

TEST_F(SchoolServer, TheTablesBelongToTheDatabasesOwnerWhoSeesEveryClass) {
    ASSERT_EQ(server.Sql(QStringLiteral("CREATE ROLE school_office LOGIN")), QString());
    ASSERT_EQ(server.Sql(QStringLiteral("CREATE DATABASE office OWNER school_office")), QString());
    ASSERT_EQ(server.RunSetupFile(QStringLiteral("office")), QString());
    ASSERT_EQ(server.RunSetupFile(QStringLiteral("office")), QString());
    const auto owners = server.Query(QStringLiteral("SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'"),
                                     QStringLiteral("office"));
    EXPECT_EQ(owners.rows, QStringList{"school_office"});
    EXPECT_EQ(server.Sql(QStringLiteral("INSERT INTO teacher_classes VALUES ('mrs_berg', '2B');") +
                             GameRow(Cem3A, QStringLiteral("3A"), QStringLiteral("Cem")),
                         QStringLiteral("office"), QStringLiteral("school_office")),
              QString());
    EXPECT_EQ(server.Query(QStringLiteral("SELECT player FROM games"), QStringLiteral("office"), QStringLiteral("school_office")).rows,
              QStringList{"Cem"});
}

// A school's server the game cannot use, and the words that say why.
struct Unusable {
    const char* what;
    const char* service;
    const char* prepare;  // SQL run by the superuser in the school's database first, or null
    QStringList words;    // each in the connection's error
};

TEST_F(SchoolServer, TheGameRefusesAServerItCannotUseAndSaysWhy) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    ASSERT_EQ(server.Sql(QStringLiteral("CREATE ROLE visitor LOGIN")), QString());
    server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab"));
    server.WriteServiceFile(QStringLiteral("other"), QStringLiteral("lab"), QStringLiteral("postgres"));
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("visitor"), QStringLiteral("visitor")).toLocal8Bit());
    const Unusable cases[] = {
        {"a server set up by a later Twindle", "school", "UPDATE twindle_schema SET version = 2", {"version 2", "version 1"}},
        {"a service no service file names", "no-such-service", nullptr, {"service \"no-such-service\" not found"}},
        {"a database without Twindle's record", "other", nullptr, {"twindle_schema", "does not exist"}},
        {"a login in neither the pupils' nor the teachers' group", "visitor", nullptr, {"permission denied"}},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare) {
            ASSERT_EQ(As(PrivateDatabaseServer::Admin, QString::fromLatin1(c.prepare)), QString());
        }
        {
            const SchoolConnection connection = OpenSchoolConnection(QString::fromLatin1(c.service), QStringLiteral("test"));
            for (const QString& word : c.words)
                EXPECT_TRUE(connection.error.contains(word)) << connection.error.toStdString() << " lacks " << word.toStdString();
            EXPECT_FALSE(connection.database.isOpen());
        }
        CloseSchoolConnection(QStringLiteral("test"));
        if (c.prepare) {
            ASSERT_EQ(As(PrivateDatabaseServer::Admin, QStringLiteral("UPDATE twindle_schema SET version = 1")), QString());
        }
    }
}

TEST_F(SchoolServer, AServerThatIsDownIsToldAtOnce) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab")).toLocal8Bit());
    server.Stop();
    QElapsedTimer timer;
    timer.start();
    {
        const SchoolConnection connection = OpenSchoolConnection(QStringLiteral("school"), QStringLiteral("test"));
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(connection.error.contains(QStringLiteral("service \"school\""))) << connection.error.toStdString();
        EXPECT_TRUE(connection.error.contains(QStringLiteral("No such file or directory"))) << connection.error.toStdString();
    }
    CloseSchoolConnection(QStringLiteral("test"));
}

// The system-wide settings in each configuration folder, in the desktop's order, and what the
// game makes of them.
struct SettingsCase {
    const char* what;
    QStringList files;  // Twindle.ini of each folder, in order; empty for a folder without one
    std::optional<SchoolSettings> expected;  // `file` is the index of the folder, as a number
    bool logged;                             // a line under twindle.school says what is wrong
};

TEST(SchoolSettingsFile, TheFirstConfigurationFolderWithASchoolWins) {
    QTemporaryDir first, second;
    QDir().mkpath(first.filePath("twindle"));
    QDir().mkpath(second.filePath("twindle"));
    QFile a(first.filePath("twindle/Twindle.ini"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("[Other]\nKey=1\n");
    a.close();
    QFile b(second.filePath("twindle/Twindle.ini"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("[School]\nService=twindle\nClass=2B\nTeacher=true\n");
    b.close();
    const auto school = ReadSchoolSettings({first.path(), second.path()});
    ASSERT_TRUE(school.has_value());
    EXPECT_EQ(school->service, "twindle");
    EXPECT_EQ(school->className, "2B");
    EXPECT_TRUE(school->teacher);
    EXPECT_FALSE(ReadSchoolSettings({first.path()}).has_value());
}

SchoolSettings School(const char* service, const char* className, bool teacher, int folder) {
    return {QString::fromUtf8(service), QString::fromUtf8(className), teacher, QString::number(folder)};
}

TEST(SchoolSettingsFile, EachFolderIsReadInTurnAndAnIncompleteSchoolIsToldAndNotUsed) {
    const SettingsCase cases[] = {
        {"no folder has a file", {"", ""}, std::nullopt, false},
        {"a school in the only folder", {"[School]\nService=twindle\nClass=2B\n"}, School("twindle", "2B", false, 0), false},
        {"a file without a school, then one with", {"[Sound]\nOn=true\n", "[School]\nService=lab\nClass=3A\n"},
         School("lab", "3A", false, 1), false},
        {"two schools: the first folder's wins",
         {"[School]\nService=first\nClass=2B\nTeacher=true\n", "[School]\nService=second\nClass=3A\n"},
         School("first", "2B", true, 0), false},
        {"a school without a service", {"[School]\nClass=2B\n"}, std::nullopt, true},
        {"a school without a class", {"[School]\nService=twindle\n"}, std::nullopt, true},
        {"a school with an empty class", {"[School]\nService=twindle\nClass=  \n"}, std::nullopt, true},
        {"an incomplete school before a complete one", {"[School]\nService=twindle\n", "[School]\nService=lab\nClass=3A\n"},
         std::nullopt, true},
        {"a class name with spaces and letters of any language", {"[School]\nService=twindle\nClass=Klasse 2 \xc3\xa4\n"},
         School("twindle", "Klasse 2 \xc3\xa4", false, 0), false},
        {"a teacher's machine said with yes", {"[School]\nService=t\nClass=2B\nTeacher=yes\n"}, School("t", "2B", true, 0), false},
        {"a teacher's machine said with 1", {"[School]\nService=t\nClass=2B\nTeacher=1\n"}, School("t", "2B", true, 0), false},
        {"a pupil's machine said with false", {"[School]\nService=t\nClass=2B\nTeacher=false\n"}, School("t", "2B", false, 0), false},
        {"a pupil's machine said with no", {"[School]\nService=t\nClass=2B\nTeacher=no\n"}, School("t", "2B", false, 0), false},
        {"a pupil's machine said with 0", {"[School]\nService=t\nClass=2B\nTeacher=0\n"}, School("t", "2B", false, 0), false},
        {"a teacher's setting the game cannot read", {"[School]\nService=t\nClass=2B\nTeacher=perhaps\n"},
         School("t", "2B", false, 0), true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        QStringList folders;
        for (int i = 0; i < c.files.size(); ++i) {
            const QString folder = root.filePath(QString::number(i));
            QDir().mkpath(folder + QStringLiteral("/twindle"));
            folders << folder;
            if (c.files[i].isEmpty()) continue;
            QFile file(folder + QStringLiteral("/twindle/Twindle.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.files[i].toUtf8());
        }
        LogCapture log;
        std::optional<SchoolSettings> school = ReadSchoolSettings(folders);
        if (school) {
            for (int i = 0; i < folders.size(); ++i)
                if (school->file == folders[i] + QStringLiteral("/twindle/Twindle.ini")) school->file = QString::number(i);
        }
        EXPECT_EQ(school, c.expected) << (school ? school->service.toStdString() + " " + school->className.toStdString() +
                                                       (school->teacher ? " teacher" : " pupil") + " from folder " + school->file.toStdString()
                                                 : std::string("none"));
        EXPECT_EQ(!log.Lines("twindle.school").empty(), c.logged);
    }
}

TEST(SchoolSettingsFile, TheFoldersAreTheDesktopsConfigurationFolders) {
    const QByteArray kept = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/lab/etc/xdg:relative/xdg::/etc/xdg/");
    EXPECT_EQ(SystemConfigFolders(), (QStringList{"/lab/etc/xdg", "/etc/xdg"}));
    qputenv("XDG_CONFIG_DIRS", "");
    EXPECT_EQ(SystemConfigFolders(), QStringList{"/etc/xdg"});
    qunsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(SystemConfigFolders(), QStringList{"/etc/xdg"});

    // The default argument reads them: a lab image or a test points the game elsewhere.
    QTemporaryDir lab;
    QDir().mkpath(lab.filePath("twindle"));
    QFile file(lab.filePath("twindle/Twindle.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[School]\nService=lab\nClass=4C\n");
    file.close();
    qputenv("XDG_CONFIG_DIRS", lab.path().toLocal8Bit());
    const auto school = ReadSchoolSettings();
    ASSERT_TRUE(school.has_value());
    EXPECT_EQ(school->className, "4C");
    EXPECT_EQ(school->file, lab.filePath("twindle/Twindle.ini"));
    if (kept.isNull()) qunsetenv("XDG_CONFIG_DIRS"); else qputenv("XDG_CONFIG_DIRS", kept);
}

}  // namespace
