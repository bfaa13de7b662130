// The school's server as an administrator sets it up with share/twindle-school.sql, and the
// game's connection to it through a libpq service.

#include "services/schoolserver.h"
#include "services/schoolsettings.h"
#include "tests/common/databaseserver.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SchoolServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString error = server.Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(server.MakeSchoolDatabase(), QString());
    }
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

}  // namespace
