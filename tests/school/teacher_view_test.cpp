// The Progress window on a teacher's machine, over a private school's server and this machine's
// own record: her classes' charts, table and overview, the class's spreadsheet, forgetting a pupil,
// the classes she may not see, and a server that cannot be read.
#include "progress/gamestablemodel.h"
#include "progress/datechart.h"
#include "progress/progresswindow.h"
#include "progress/recordsource.h"
#include "progress/schoolsource.h"
#include "services/schoolsettings.h"
#include "tests/common/databaseserver.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// A Wednesday: the week began on Monday the 4th.
const QDateTime Today(QDate(2027, 1, 6), QTime(12, 0), QTimeZone::utc());

// Class 2B: Ana's three games (one of last week), Ben's one, and Zoë's of December; 3A: Cleo's.
constexpr const char* SeedGames =
    "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, "
    "tiles_turned, seconds, score, verdict, computer_strength) VALUES "
    "(gen_random_uuid(), '2B', '2027-01-01T10:00:00.000Z', 'Ana', 'alphabet', 0, 1, 1, 0, 6, 20, 60, NULL, NULL, NULL),"
    "(gen_random_uuid(), '2B', '2027-01-04T09:00:00.000Z', 'Ana', 'alphabet', 0, 1, 1, 0, 6, 16, 50, NULL, NULL, NULL),"
    "(gen_random_uuid(), '2B', '2027-01-05T09:00:00.000Z', 'Ana', 'math', 0, 2, 1, 1, 8, 24, 70, 300, 'wow', NULL),"
    "(gen_random_uuid(), '2B', '2027-01-05T10:00:00.000Z', 'Ben', 'alphabet', 0, 1, 1, 0, 6, 18, 55, NULL, NULL, NULL),"
    "(gen_random_uuid(), '2B', '2026-12-20T08:00:00.000Z', 'Zoë, \"Z\"', 'alphabet', 0, 1, 1, 0, 6, 12, 30, NULL, NULL, 2),"
    "(gen_random_uuid(), '3A', '2027-01-05T11:00:00.000Z', 'Cleo', 'pictures', 0, 1, 1, 0, 6, 14, 40, NULL, NULL, NULL)";

GameRecord LocalGame(const QString& player, int tilesTurned) {
    GameRecord g;
    g.ended = Today.addSecs(-3600);
    g.player = player;
    g.imageSet = QStringLiteral("pictures");
    g.pairs = 6;
    g.tilesTurned = tilesTurned;
    g.seconds = 45;
    return g;
}

// A game's place on the charts' date axis.
double At(const char* ended) { return double(QDateTime::fromString(QString::fromLatin1(ended), Qt::ISODate).toMSecsSinceEpoch()); }

QList<QPointF> PointsOf(QChart* chart, const QString& name) {
    for (auto* s : chart->series())
        if (s->name() == name) return qobject_cast<QXYSeries*>(s)->points();
    ADD_FAILURE() << "no line " << name.toStdString();
    return {};
}

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

QStringList Column(const QAbstractItemModel& model, int column) {
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row) cells << model.data(model.index(row, column)).toString();
    return cells;
}

// A teacher's machine: the school's settings in a configuration folder of the test's own, a
// service file naming her login on the private server, and this machine's own record.
class TeacherView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(server.Start(), QString());
        ASSERT_EQ(server.MakeSchoolDatabase(), QString());
        ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("mrs_hill"), {QStringLiteral("2B")}), QString());
        ASSERT_EQ(server.Sql(QString::fromUtf8(SeedGames), QStringLiteral("twindle")), QString());
        UseLogin(QStringLiteral("mrs_hill"));
        QDir().mkpath(config.filePath(QStringLiteral("twindle")));
        QFile ini(config.filePath(QStringLiteral("twindle/Twindle.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[School]\nService=school\nClass=2B\nTeacher=true\n");
        ini.close();
        qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());
        record.emplace(dir.filePath(QStringLiteral("progress.sqlite")));
        record->Record(LocalGame(QStringLiteral("Ana"), 14));
        record->Record(LocalGame(QStringLiteral("Dev"), 20));
        ASSERT_TRUE(record->WaitForWrites(20s));
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("PGSERVICEFILE");
    }
    void UseLogin(const QString& login) {
        qputenv("PGSERVICEFILE", server.WriteServiceFile(QStringLiteral("school-") + login, login).toLocal8Bit());
        service = QStringLiteral("school-") + login;
    }
    // The window as the teacher's machine makes it, its first rows come.
    std::unique_ptr<ProgressWindow> Open() {
        std::optional<SchoolSettings> school = ReadSchoolSettings();
        if (!school) {
            ADD_FAILURE() << "the school's settings were not read";
            return nullptr;
        }
        school->service = service;
        auto window = std::make_unique<ProgressWindow>(
            std::make_unique<SchoolSource>(std::make_unique<RecordSource>(*record), *school));
        window->Now = [] { return Today; };
        window->ConfirmForget = [](const QString&) { return true; };
        window->show();
        if (!QTest::qWaitFor([&] { return !window->IsLoading(); }, 10000)) {
            ADD_FAILURE() << "the window's first rows never came";
            return nullptr;
        }
        return window;
    }
    static QComboBox* Chooser(ProgressWindow& window, const QString& name) {
        for (auto* box : window.findChildren<QComboBox*>())
            if (box->accessibleName() == name) return box;
        ADD_FAILURE() << "no chooser " << name.toStdString();
        return nullptr;
    }
    QString Count(const QString& where) const {
        const auto answer = server.Query(QStringLiteral("SELECT count(*) FROM games WHERE ") + where, QStringLiteral("twindle"));
        return answer.rows.value(0, answer.error);
    }

    PrivateDatabaseServer server;
    QTemporaryDir config, dir;
    QString service;
    std::optional<ProgressRecord> record;
};

TEST_F(TeacherView, TheClassesChartsTableAndOverviewComeFromTheServer) {
    auto window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Notice(), "");
    EXPECT_EQ(window->ClassesShown(), QStringList{"2B"});
    EXPECT_EQ(window->ClassName(), "2B");
    EXPECT_EQ(Items(Chooser(*window, "Player")), (QStringList{"Whole class", "Ana", "Ben", "Zoë, \"Z\""}));
    EXPECT_EQ(Items(Chooser(*window, "Image set")), (QStringList{"All image sets", "Alphabet", "Math"}));

    // The whole class, every set: each pupil's games newest first, a line per level over them all.
    EXPECT_EQ(Column(window->Table(), 1), (QStringList{"Ben", "Ana", "Ana", "Ana", "Zoë, \"Z\""}));
    EXPECT_EQ(PointsOf(window->TurnsChart(), "Level One"),
              (QList<QPointF>{{At("2026-12-20T08:00:00Z"), 2.0}, {At("2027-01-01T10:00:00Z"), 20.0 / 6},
                              {At("2027-01-04T09:00:00Z"), 16.0 / 6}, {At("2027-01-05T10:00:00Z"), 3.0}}));
    EXPECT_EQ(PointsOf(window->TurnsChart(), "Level Two"), (QList<QPointF>{{At("2027-01-05T09:00:00Z"), 3.0}}));
    EXPECT_EQ(window->Summary(),
              "2B, whole class, All image sets, Level One: 4 games in all, about 2.8 tiles per pair\n"
              "2B, whole class, All image sets, Level Two: 1 game in all, about 3.0 tiles per pair");
    // The whole class over days of the teacher's own, compared with as many days before.
    window->ChooseDates({DateSpan::Between, QDate(2027, 1, 2), QDate(2027, 1, 6)});
    EXPECT_EQ(Column(window->Table(), 1), (QStringList{"Ben", "Ana", "Ana"}));
    EXPECT_EQ(window->Summary(),
              "2B, whole class, All image sets, Level One: 2 games from 02/01/2027 to 06/01/2027, about 2.8 tiles per pair, "
              "down from 3.3 in the 5 days before\n"
              "2B, whole class, All image sets, Level Two: 1 game from 02/01/2027 to 06/01/2027, about 3.0 tiles per pair");
    window->ChooseDates({DateSpan::All});
    // This week's games of each pupil and her tiles turned per pair over them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Overview().rowCount() == 3; }, 10000));
    EXPECT_EQ(Column(window->Overview(), 0), (QStringList{"Ana", "Ben", "Zoë, \"Z\""}));
    EXPECT_EQ(Column(window->Overview(), 1), (QStringList{"2", "1", "0"}));
    EXPECT_EQ(Column(window->Overview(), 2), (QStringList{"2.9", "3.0", ""}));
    EXPECT_EQ(Column(window->Overview(), 3), (QStringList{"3", "1", "1"}));

    // One pupil and one set, as on her own machine.
    ASSERT_TRUE(window->Show("Ana", "alphabet", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Table().rowCount() == 2; }, 10000));
    EXPECT_EQ(PointsOf(window->TurnsChart(), "Level One"),
              (QList<QPointF>{{At("2027-01-01T10:00:00Z"), 20.0 / 6}, {At("2027-01-04T09:00:00Z"), 16.0 / 6}}));
    EXPECT_EQ(PointsOf(window->SecondsChart(), "Level One"),
              (QList<QPointF>{{At("2027-01-01T10:00:00Z"), 60}, {At("2027-01-04T09:00:00Z"), 50}}));
    EXPECT_EQ(window->Summary(), "2B, Ana, Alphabet, Level One: 2 games in all, about 3.0 tiles per pair");
}

TEST_F(TeacherView, TheClassSpreadsheetIsTheRecordsFileWithTheClassInALastColumn) {
    auto window = Open();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Table().rowCount(), 5);
    const QString csv = dir.filePath("2B.csv");
    window->ChooseCsvFile = [&] { return csv; };
    window->ChooseEveryone = [](const QString&) { return false; };
    window->ExportCsv();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                      "Ended,Player,Image set,Own set,Level,Strategy,Scored,Pairs,Tiles turned,Seconds,Score,"
                                      "Verdict,Computer,Class\r\n"
                                      "2027-01-05 10:00:00,Ben,Alphabet,No,One,Direct Match,No,6,18,55,,,,2B\r\n"
                                      "2027-01-05 09:00:00,Ana,Math,No,Two,Direct Match,Yes,8,24,70,300,WOW!,,2B\r\n"
                                      "2027-01-04 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,16,50,,,,2B\r\n"
                                      "2027-01-01 10:00:00,Ana,Alphabet,No,One,Direct Match,No,6,20,60,,,,2B\r\n"
                                      "2026-12-20 08:00:00,\"Zo\xC3\xAB, \"\"Z\"\"\",Alphabet,No,One,Direct Match,No,6,12,30,,,"
                                      "Medium,2B\r\n"));
}

// Each pupil of the class at once: pupil by pupil, each one's games newest first, in the class's columns.
TEST_F(TeacherView, TheSpreadsheetOfEachPupilHoldsThePupilsOneAfterAnother) {
    auto window = Open();
    ASSERT_TRUE(window);
    const QString csv = dir.filePath("2B pupils.csv");
    QStringList asked;
    window->ChooseCsvFile = [&] { return csv; };
    window->ChooseEveryone = [&](const QString& what) {
        asked << what;
        return true;
    };
    window->ExportCsv();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsReporting(); }, 10000));
    EXPECT_EQ(asked, QStringList{"Export to CSV"});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                      "Ended,Player,Image set,Own set,Level,Strategy,Scored,Pairs,Tiles turned,Seconds,Score,"
                                      "Verdict,Computer,Class\r\n"
                                      "2027-01-05 09:00:00,Ana,Math,No,Two,Direct Match,Yes,8,24,70,300,WOW!,,2B\r\n"
                                      "2027-01-04 09:00:00,Ana,Alphabet,No,One,Direct Match,No,6,16,50,,,,2B\r\n"
                                      "2027-01-01 10:00:00,Ana,Alphabet,No,One,Direct Match,No,6,20,60,,,,2B\r\n"
                                      "2027-01-05 10:00:00,Ben,Alphabet,No,One,Direct Match,No,6,18,55,,,,2B\r\n"
                                      "2026-12-20 08:00:00,\"Zo\xC3\xAB, \"\"Z\"\"\",Alphabet,No,One,Direct Match,No,6,12,30,,,"
                                      "Medium,2B\r\n"));
}

TEST_F(TeacherView, ForgetThisPlayerDeletesThePupilOnTheServerAndOnThisComputer) {
    auto window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Show("Ana", "alphabet", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Table().rowCount() == 2; }, 10000));
    window->ForgetThisPlayer();
    auto* players = Chooser(*window, "Player");
    ASSERT_TRUE(QTest::qWaitFor([&] { return players->count() == 3; }, 10000));
    EXPECT_EQ(Items(players), (QStringList{"Whole class", "Ben", "Zoë, \"Z\""}));
    EXPECT_EQ(Count("player = 'Ana'"), "0");
    EXPECT_EQ(Count("class = '2B'"), "2") << "the class's other pupils are kept";
    EXPECT_EQ(Count("class = '3A'"), "1");
    EXPECT_EQ(record->Players(), QStringList{"Dev"}) << "her games on this computer are forgotten too";
    // The whole class is never forgotten at once.
    players->setCurrentIndex(0);
    bool asked = false;
    window->ConfirmForget = [&](const QString&) { return asked = true; };
    window->ForgetThisPlayer();
    EXPECT_FALSE(asked);
}

// Row-level security on the server: a teacher's login reads only her own classes, whatever the
// window asks.
TEST_F(TeacherView, ATeacherSeesOnlyHerOwnClasses) {
    ASSERT_EQ(server.AddTeacherLogin(QStringLiteral("mr_park"), {QStringLiteral("2B"), QStringLiteral("3A")}), QString());
    struct Case {
        const char* login;
        QStringList classes;
    };
    for (const Case& c : {Case{"mrs_hill", {"2B"}}, Case{"mr_park", {"2B", "3A"}}}) {
        SCOPED_TRACE(std::string("the teacher logs in as ") + c.login);
        UseLogin(QString::fromLatin1(c.login));
        auto window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->ClassesShown(), c.classes);
        const bool sees3A = c.classes.contains("3A");
        EXPECT_EQ(window->ChooseClass("3A"), sees3A);
        // Asked for 3A all the same, the server gives her nothing of it.
        SchoolSource source(std::make_unique<RecordSource>(*record), SchoolSettings{service, "2B", true, {}});
        std::optional<QStringList> players;
        std::optional<std::vector<GameRecord>> games;
        source.Players("3A", window.get(), [&](QStringList p) { players = p; });
        source.Games("3A", "Cleo", std::nullopt, window.get(), [&](std::vector<GameRecord> g) { games = g; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return players && games; }, 10000));
        EXPECT_EQ(*players, sees3A ? QStringList{"Cleo"} : QStringList());
        EXPECT_EQ(games->size(), sees3A ? 1u : 0u);
        std::optional<bool> forgot;
        source.Forget("3A", "Cleo", window.get(), [&](bool ok) { forgot = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return forgot.has_value(); }, 10000));
        if (!sees3A) EXPECT_EQ(Count("class = '3A'"), "1") << "a class not hers is never deleted";
    }
}

// A server that is down, or refuses the login: the window says so in plain words and shows this
// computer's own record instead.
TEST_F(TeacherView, AServerThatCannotBeReadIsToldAndThisComputersRecordShown) {
    ASSERT_EQ(server.AddPupilLogin(QStringLiteral("lab_pc")), QString());
    struct Case {
        const char* what;
        std::function<void()> make;
        bool stopped = false;
    };
    const Case cases[] = {
        {"the server is down", [&] { server.Stop(); }, true},
        {"the login is a pupil's, which may not read", [&] { UseLogin(QStringLiteral("lab_pc")); }},
        {"the service is not in the service file", [&] { service = QStringLiteral("no-such-school"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        auto window = Open();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->Notice().startsWith("The school's server cannot be read, so the games recorded on this "
                                                "computer are shown instead. The server said: "))
            << window->Notice().toStdString();
        EXPECT_EQ(window->ClassName(), "");
        EXPECT_EQ(window->ClassesShown(), QStringList());
        EXPECT_EQ(Items(Chooser(*window, "Player")), (QStringList{"Ana", "Dev"}));
        EXPECT_EQ(window->Table().rowCount(), 1);
        EXPECT_EQ(window->Summary(), "Pictures, Level One: 1 game in all, about 2.3 tiles per pair");
        UseLogin(QStringLiteral("mrs_hill"));
        if (c.stopped) ASSERT_EQ(server.Start(), QString());
    }
}

// The window is read again as a game is recorded: a server gone since it opened is told and this
// computer's record shown, and once the server is back the class is shown again.
TEST_F(TeacherView, AServerThatGoesAndComesBackIsToldAtTheNextRefresh) {
    auto window = Open();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ClassName(), "2B");
    server.Stop();
    window->Refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Notice().isEmpty(); }, 10000)) << "the server's going was not told";
    EXPECT_TRUE(window->Notice().startsWith("The school's server cannot be read")) << window->Notice().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Items(Chooser(*window, "Player")) == QStringList{"Ana", "Dev"}; }, 10000));
    ASSERT_EQ(server.Start(), QString());
    window->Refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ClassName() == "2B"; }, 10000)) << "the class was not shown again";
    EXPECT_EQ(window->Notice(), "");
    // The pupil chosen on this computer stays chosen, now with her games in the class.
    EXPECT_EQ(Chooser(*window, "Player")->currentText(), "Ana");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Table().rowCount() == 3; }, 10000));
}

// The picture of the class view for README: three weeks of a class of twelve, with TWINDLE_SCREENS_DIR
// set also saved there as teacher.png.
TEST_F(TeacherView, ThreeWeeksOfAClassArePictured) {
    ASSERT_EQ(server.Sql(QStringLiteral(
                             "INSERT INTO teacher_classes VALUES ('mrs_hill', '4C');"
                             "INSERT INTO games (id, class, ended_at, player, image_set, own_set, level, strategy, scored, "
                             "pairs, tiles_turned, seconds, score, verdict, computer_strength) "
                             "SELECT gen_random_uuid(), '4C', to_char(timestamp '2027-01-06 11:00' - (17 - n / 12) * "
                             "interval '29 hours' + (n % 12) * interval '7 minutes', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), "
                             "(ARRAY['Amira', 'Ben', 'Chloé', 'Dev', 'Emil', 'Fatima', 'Greta', 'Hugo', 'Ida', 'Jonas', "
                             "'Kim', 'Lena'])[1 + n % 12], (ARRAY['alphabet', 'pictures', 'math'])[1 + (n / 12) % 3], 0, "
                             "1 + CASE WHEN n / 12 >= 9 AND n % 3 = 0 THEN 1 ELSE 0 END, 1, n % 2, "
                             "6 + CASE WHEN n / 12 >= 9 AND n % 3 = 0 THEN 2 ELSE 0 END, "
                             "2 * round((6 + CASE WHEN n / 12 >= 9 AND n % 3 = 0 THEN 2 ELSE 0 END) * "
                             "(2.3 - 0.06 * (n / 12) + ((n * 37) % 7) * 0.05 + (n % 12) * 0.03)), "
                             "95 - 2 * (n / 12) + (n * 13) % 20, CASE WHEN n % 2 = 1 THEN 420 - (n * 7) % 90 END, "
                             "CASE WHEN n % 2 = 1 THEN 'good-play' END, NULL FROM generate_series(0, 215) AS n"),
                         QStringLiteral("twindle")),
              QString());
    auto window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->ChooseClass("4C"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Overview().rowCount() == 12 && window->Table().rowCount() == 216; }, 10000));
    EXPECT_EQ(Column(window->Overview(), 1).join(QLatin1Char(',')), "3,3,3,3,3,3,3,3,3,3,3,3");
    QTest::qWait(100);
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    const QString docs = qEnvironmentVariable("TWINDLE_SCREENS_DIR");
    if (!docs.isEmpty()) {
        QDir().mkpath(docs);
        EXPECT_TRUE(shot.save(QDir(docs).filePath(QStringLiteral("teacher.png"))));
    }
}

} // namespace
