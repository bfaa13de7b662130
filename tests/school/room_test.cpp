// A game played in the real window of a school's machine reaches the school's server.
#include "progress/progressroom.h"
#include "tests/common/arena_harness.h"
#include "tests/common/databaseserver.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SchoolMachine, AGamePlayedInTheWindowReachesTheSchoolsServerWithItsClass) {
    PrivateDatabaseServer server;
    const QString error = server.Start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(server.MakeSchoolDatabase(), QString());
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab")), QString());
    QTemporaryDir config;
    QDir().mkpath(config.filePath("twindle"));
    QFile settings(config.filePath("twindle/Twindle.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[School]\nService=school\nClass=3A\n");
    settings.close();
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("lab")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());
    {
        ArenaHarness h;
        h.Open();
        h.A().ThisGame.Speed = 1;
        h.PlayToTheEnd(7);
        auto* room = h.A().findChild<ProgressRoom*>();
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(room->WaitUntilOpen().WaitForWrites(10s));
        QStringList rows;
        QElapsedTimer waited;
        waited.start();
        while (rows.isEmpty() && waited.elapsed() < 30000) {
            QThread::msleep(50);
            rows = server.Query(QStringLiteral("SELECT class || ' ' || player || ' ' || seconds FROM games"), QStringLiteral("twindle")).rows;
        }
        EXPECT_EQ(rows, QStringList{"3A Player 7"}) << "the game did not reach the school's server";
    }
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("PGSERVICEFILE");
}

}  // namespace
