// Game > Progress... on a teacher's machine, as the program opens it from its module: the window
// reads her class from the school's server. Nothing of the window is linked into this test.
#include "progress/progressroom.h"
#include "tests/common/arena_harness.h"
#include "tests/common/databaseserver.h"

#include <QComboBox>
#include <QDialog>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

template <typename T> T* Named(QDialog* window, const QString& name) {
    for (auto* w : window->findChildren<T*>())
        if (w->accessibleName() == name) return w;
    return nullptr;
}

TEST(TeacherRoom, GameProgressOnATeachersMachineOpensHerClassFromTheServer) {
    PrivateDatabaseServer server;
    ASSERT_EQ(server.Start(), QString());
    ASSERT_EQ(server.MakeSchoolDatabase(), QString());
    ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("mrs_hill"), {QStringLiteral("2B")}), QString());
    ASSERT_EQ(server.Sql(QStringLiteral("INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, "
                                        "scored, pairs, tiles_turned, seconds) SELECT gen_random_uuid(), '2B', "
                                        "'2027-01-05T10:00:00.000Z', 'Pupil ' || n, 'alphabet', 0, 1, 1, 0, 6, 14, 40 "
                                        "FROM generate_series(1, 3) AS n"),
                         QStringLiteral("twindle")),
              QString());
    qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school"), QStringLiteral("mrs_hill")).toLocal8Bit());
    QTemporaryDir config;
    QDir().mkpath(config.filePath(QStringLiteral("twindle")));
    QFile ini(config.filePath(QStringLiteral("twindle/Twindle.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[School]\nService=school\nClass=2B\nTeacher=true\n");
    ini.close();
    qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());

    ArenaHarness h;
    h.Open();
    auto* room = h.A().findChild<ProgressRoom*>();
    ASSERT_NE(room, nullptr);
    room->ProgressItem()->trigger();
    QDialog* window = room->Window();
    ASSERT_NE(window, nullptr) << "no window from the module";
    auto* classes = Named<QComboBox>(window, QStringLiteral("Class"));
    ASSERT_NE(classes, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return classes->count() == 1; }, 10000)) << "the window shows no class of the server";
    EXPECT_EQ(classes->currentText(), "2B");
    EXPECT_TRUE(classes->isVisible());
    auto* overview = Named<QTableView>(window, QStringLiteral("Class overview"));
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview->model()->rowCount() == 3; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Named<QTableView>(window, QStringLiteral("Games, newest first"))->model()->rowCount() == 3; }, 10000));
    window->close();
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("PGSERVICEFILE");
}

} // namespace
