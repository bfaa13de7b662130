// The record of games attached to the real window: games played through the tile controls are
// recorded as they end and shown in the Progress window opened from the Game menu.
#include "arena/owndeck.h"
#include "model/score.h"
#include "players/playersroom.h"
#include "progress/gamestablemodel.h"
#include "progress/progressroom.h"
#include "progress/progresswindow.h"
#include "tests/common/arena_harness.h"
#include "tests/common/owndecks.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QFileInfo>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

using namespace std::chrono_literals;

// The room attached to the window, its Progress window made from the code linked here (the
// module the program loads is tested on its own).
ProgressRoom& RoomOf(ArenaHarness& h) {
    auto* room = h.A().findChild<ProgressRoom*>();
    if (!room) throw std::runtime_error("no record of games attached to the window");
    room->SetWindowMaker([](ProgressRecord& record, QWidget* parent) { return new ProgressWindow(record, parent); });
    return *room;
}

// Every game handed to the record so far is written.
void WaitForTheRecord(ArenaHarness& h) { ASSERT_TRUE(RoomOf(h).WaitUntilOpen().WaitForWrites(10s)); }

ProgressWindow& OpenFromTheMenu(ArenaHarness& h) {
    QAction* item = RoomOf(h).ProgressItem();   // the maker is set before the window is made
    item->trigger();
    auto* window = static_cast<ProgressWindow*>(RoomOf(h).Window());
    if (!window) throw std::runtime_error("Game > Progress... opened no window");
    return *window;
}

// One game as the player plays it, and the row the record must keep for it.
// The key the record files the verdict the game-over screen shows under; empty for a caption that
// is no verdict's.
QString KeyOfVerdictShown(ArenaHarness& h) {
    const QString shown = h.Label(QStringLiteral("lblWinner"))->Caption();
    for (const Verdict v : {Verdict::BestYet, Verdict::Wow, Verdict::GotEm, Verdict::GoodPlay})
        if (shown == QLatin1String(StyleOf(v).Caption)) return QString::fromLatin1(StyleOf(v).Key);
    return {};
}

struct PlayedGame {
    const char* Case;
    void (frmArena::*Image)();
    void (frmArena::*Level)();
    void (frmArena::*Strategy)();
    bool ScoreOn;
    int Mismatches;
    int Seconds;
    const char* ImageSet;   // as the menu shows it
    const char* Key;        // as the record files it
    int LevelCode, StrategyCode, Pairs;
    bool Scored;
};
void PrintTo(const PlayedGame& g, std::ostream* os) { *os << g.Case; }

class RecordedGame : public ::testing::TestWithParam<PlayedGame> {};

TEST_P(RecordedGame, AFinishedGameAppearsInTheProgressWindowAsPlayed) {
    const PlayedGame& p = GetParam();
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    (h.A().*p.Image)();
    (h.A().*p.Level)();
    (h.A().*p.Strategy)();
    if (h.A().ThisGame.ShowScore != p.ScoreOn) h.A().mnuOptShwScr_Click();
    h.A().NewGame();
    const auto [x, y] = h.Mismatch();
    for (int m = 0; m < p.Mismatches; ++m) {
        h.ClickTile(x);
        if (m == 0) h.Clock += p.Seconds;
        h.ClickTile(y);
    }
    h.PlayToTheEnd(p.Mismatches == 0 ? p.Seconds : 0);
    ASSERT_EQ(h.A().ThisGame.Status, 0) << "the game did not end";
    WaitForTheRecord(h);

    ProgressWindow& window = OpenFromTheMenu(h);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(window.Table().Games().size(), 1u) << "the window shows the player's games of the set just played";
    const GameRecord& g = window.Table().Games().front();
    EXPECT_EQ(g.player, "Player");
    EXPECT_EQ(g.imageSet, QString::fromLatin1(p.Key));
    EXPECT_FALSE(g.ownSet);
    EXPECT_EQ(g.level, p.LevelCode);
    EXPECT_EQ(g.strategy, p.StrategyCode);
    EXPECT_EQ(g.pairs, p.Pairs);
    EXPECT_EQ(g.tilesTurned, 2 * (p.Pairs + p.Mismatches));
    EXPECT_EQ(g.tilesTurned, h.B().Play().intClicks);
    EXPECT_EQ(g.seconds, p.Seconds);
    EXPECT_EQ(g.scored, p.Scored);
    EXPECT_FALSE(g.computerStrength.has_value());
    EXPECT_LE(std::abs(g.ended.secsTo(QDateTime::currentDateTimeUtc())), 60) << "when the game ended";
    if (p.Scored) {
        ASSERT_TRUE(g.score.has_value());
        EXPECT_EQ(QStringLiteral("This Score ...  %1").arg(*g.score), h.Label(QStringLiteral("lblScoreThis"))->Caption());
        EXPECT_EQ(g.verdict, KeyOfVerdictShown(h));
        EXPECT_FALSE(g.verdict.isEmpty()) << "the game-over screen shows no verdict";
        EXPECT_EQ(window.Table().data(window.Table().index(0, 11)).toString(), h.Label(QStringLiteral("lblWinner"))->Caption())
            << "the window shows another verdict than the game-over screen";
    } else {
        EXPECT_FALSE(g.score.has_value());
        EXPECT_TRUE(g.verdict.isEmpty());
    }
    EXPECT_TRUE(window.Summary().startsWith(QStringLiteral("%1, ").arg(QString::fromLatin1(p.ImageSet))));
}

INSTANTIATE_TEST_SUITE_P(
    EveryImageSetLevelAndStrategy, RecordedGame,
    ::testing::Values(
        PlayedGame{"Alphabet, Level One, Direct Match, unscored", &frmArena::mnuImgAlpha_Click, &frmArena::mnuLevel1_Click,
                   &frmArena::mnuStratDirect_Click, true, 0, 41, "Alphabet", "alphabet", 1, 1, 6, false},
        PlayedGame{"Math, Level Two, Type Match, scored with wrong pairs", &frmArena::mnuImgMath_Click,
                   &frmArena::mnuLevel2_Click, &frmArena::mnuStratType_Click, true, 3, 95, "Math", "math", 2, 2, 8, true},
        PlayedGame{"Patterns, Level Three, scoring off", &frmArena::mnuImgPatt_Click, &frmArena::mnuLevel3_Click,
                   &frmArena::mnuStratDirect_Click, false, 1, 7, "Patterns", "patterns", 3, 1, 10, false},
        PlayedGame{"Pictures, Level Three, scored", &frmArena::mnuImgPict_Click, &frmArena::mnuLevel3_Click,
                   &frmArena::mnuStratType_Click, true, 0, 300, "Pictures", "pictures", 3, 2, 10, true},
        PlayedGame{"Sounds, Level Two, scored", &frmArena::mnuImgSnd_Click, &frmArena::mnuLevel2_Click,
                   &frmArena::mnuStratDirect_Click, true, 2, 60, "Sounds", "sounds", 2, 1, 8, true}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.Case; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(RecordOfGames, AnAbandonedGameIsNotRecordedAndTheNextFinishedOneIs) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    const auto pairs = h.Pairs();
    h.ClickTile(pairs[0].first);
    h.ClickTile(pairs[0].second);
    h.A().mnuGameNew_Click();   // the first game is left unfinished
    h.PlayToTheEnd(12);
    WaitForTheRecord(h);
    ProgressWindow& window = OpenFromTheMenu(h);
    ASSERT_EQ(window.Table().Games().size(), 1u);
    EXPECT_EQ(window.Table().Games().front().tilesTurned, 12);

    // A game left by quitting is not recorded either.
    window.close();
    h.A().mnuGameNew_Click();
    h.ClickTile(h.Pairs()[0].first);
    h.A().mnuGameQuit_Click();
    ProgressRecord reread(h.ProgressPath());
    EXPECT_EQ(reread.Games(QStringLiteral("Player"), QStringLiteral("pictures"), false).size(), 1u);
}

TEST(RecordOfGames, TheRecordIsOpenedOnlyOnceTheBoardIsDrawn) {
    ArenaHarness h;
    qputenv("XDG_DATA_HOME", QFile::encodeName(h.Dir.path()));
    h.blnOwnDataHome = true;   // as the harness's own opening does
    ArenaSeams seams;
    seams.TimeOfDay = [&h] { return h.Clock; };
    seams.Pause = [](int) {};
    seams.Sound = &h.Sound;
    seams.SettingsPath = h.SettingsPath();
    InstallAccessibleControls();
    h.Arena = std::make_unique<frmArena>(std::move(seams));
    AttachRooms(h.A());
    ProgressRoom& room = RoomOf(h);
    EXPECT_EQ(room.RecordPath(), h.ProgressPath());
    QCoreApplication::processEvents();
    QTest::qWait(100);
    EXPECT_EQ(room.Record(), nullptr) << "opened before the window was shown";
    EXPECT_FALSE(QFileInfo::exists(h.ProgressPath()));
    h.A().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.Arena.get()));
    QTRY_VERIFY_WITH_TIMEOUT(room.Record() != nullptr, 10000);
    EXPECT_TRUE(room.Record()->IsOpen());
    EXPECT_TRUE(QFileInfo::exists(h.ProgressPath()));
}

TEST(RecordOfGames, EachPlayerOfAGameIsARowAndAnOwnSetKeepsItsName) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    ProgressRoom& room = RoomOf(h);
    room.SetSetNameSource([] { return QStringLiteral("Pictures"); });   // an own set named like a built-in one
    room.SetPlayersSource([] {
        return std::vector<PlayerOutcome>{{QStringLiteral("Ana"), 4, 9, std::nullopt}, {QStringLiteral("Computer"), 2, std::nullopt, 3}};
    });
    h.PlayToTheEnd(30);
    WaitForTheRecord(h);
    ProgressRecord& record = room.WaitUntilOpen();
    EXPECT_TRUE(record.Games(QStringLiteral("Player"), QStringLiteral("pictures"), false).empty());
    EXPECT_TRUE(record.Games(QStringLiteral("Ana"), QStringLiteral("pictures"), false).empty()) << "filed under the built-in set";
    const auto ana = record.Games(QStringLiteral("Ana"), QStringLiteral("Pictures"), true);
    const auto computer = record.Games(QStringLiteral("Computer"), QStringLiteral("Pictures"), true);
    ASSERT_EQ(ana.size(), 1u);
    ASSERT_EQ(computer.size(), 1u);
    EXPECT_EQ(ana[0].pairs, 4);
    EXPECT_EQ(ana[0].tilesTurned, 9);
    EXPECT_FALSE(ana[0].computerStrength.has_value());
    EXPECT_EQ(computer[0].pairs, 2);
    EXPECT_EQ(computer[0].tilesTurned, 12) << "without its own count, the game's tiles turned";
    EXPECT_EQ(computer[0].computerStrength, 3);
    EXPECT_EQ(ana[0].seconds, 30);
    EXPECT_EQ(ana[0].ended, computer[0].ended);
}

// An own set the window deals, six word pairs.
class WordDeck : public BlankFacedDeck {
public:
    WordDeck() : BlankFacedDeck(Words(), QStringLiteral("a word"), 72) {}

private:
    static OwnSet Words() {
        OwnSet set;
        set.Name = QStringLiteral("Our animals");
        for (int i = 0; i < 6; ++i) {
            const QString word = QStringLiteral("word%1").arg(i);
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}}, {}});
        }
        return set;
    }
};

TEST(RecordOfGames, AGameOfTheOwnSetInPlayIsRecordedUnderItsName) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.A().UseOwnDeck(std::make_shared<WordDeck>());
    h.A().NewGame();
    h.PlayToTheEnd(9);
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    WaitForTheRecord(h);
    ProgressRecord& record = RoomOf(h).WaitUntilOpen();
    const auto games = record.Games(QStringLiteral("Player"), QStringLiteral("Our animals"), true);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].seconds, 9);
    EXPECT_EQ(games[0].pairs, 6);
    // Back to a built-in set, the next game is filed under it.
    h.A().mnuImgMath_Click();
    h.A().NewGame();
    h.PlayToTheEnd(5);
    WaitForTheRecord(h);
    EXPECT_EQ(record.Games(QStringLiteral("Player"), QStringLiteral("math"), false).size(), 1u);
}

// Players taking turns at one screen: a row for each, with the pairs each cleared.
TEST(RecordOfGames, EachPlayerAtTheTableHasARowWithThePairsTheyCleared) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    PlayersRoom* players = PlayersRoom::Of(&h.A());
    ASSERT_NE(players, nullptr);
    const auto table = Players::Make({Players::DefaultPlayer(0), Players::DefaultPlayer(1)});
    ASSERT_TRUE(table.has_value());
    players->SetPlayers(*table);
    // The first player clears a pair, misses one, and the second player clears the rest.
    const auto pairs = h.Pairs();
    h.ClickTile(pairs[0].first);
    h.ClickTile(pairs[0].second);
    h.ClickTile(pairs[1].first);
    h.ClickTile(pairs[2].first);
    for (size_t i = 1; i < pairs.size(); ++i) {
        h.ClickTile(pairs[i].first);
        h.ClickTile(pairs[i].second);
    }
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    WaitForTheRecord(h);
    ProgressRecord& record = RoomOf(h).WaitUntilOpen();
    std::vector<int> cleared;
    for (const Player& p : table->List()) {
        SCOPED_TRACE(p.Name.toStdString());
        const auto games = record.Games(p.Name, QStringLiteral("pictures"), false);
        ASSERT_EQ(games.size(), 1u);
        cleared.push_back(games[0].pairs);
        EXPECT_FALSE(games[0].computerStrength.has_value());
    }
    EXPECT_EQ(cleared, (std::vector<int>{1, int(pairs.size()) - 1}));
    EXPECT_TRUE(record.Games(QStringLiteral("Player"), QStringLiteral("pictures"), false).empty());
}

// Two children and the computer: each row carries the tiles its own player turned, and every row
// of the game says how strong the computer was, so that the game is never taken for one between
// siblings. A child who turned tiles but cleared no pair has her count in the table and no point
// on the chart of tiles per pair.
TEST(RecordOfGames, EachPlayersRowHasTheirOwnTilesAndTheComputersStrength) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.A().mnuImgAlpha_Click();
    PlayersRoom* players = PlayersRoom::Of(&h.A());
    ASSERT_NE(players, nullptr);
    std::vector<Player> seats{Players::DefaultPlayer(0), Players::DefaultPlayer(1), Players::DefaultComputer()};
    seats[0].Name = QStringLiteral("Maya");
    seats[1].Name = QStringLiteral("Ana");
    seats[2].Computer = ComputerStrength::Strong;
    const auto table = Players::Make(seats);
    ASSERT_TRUE(table.has_value());
    players->SetPlayers(*table);
    // Maya misses, and Ana clears every pair: the computer never has a turn.
    const auto [x, y] = h.Mismatch();
    h.ClickTile(x);
    h.Clock += 40;
    h.ClickTile(y);
    h.PlayToTheEnd();
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    const int pairs = int(h.Pairs().size());
    ASSERT_EQ(h.B().Play().intClicks, 2 + 2 * pairs);
    WaitForTheRecord(h);
    ProgressRecord& record = RoomOf(h).WaitUntilOpen();
    struct Row {
        const char* Name;
        int Pairs, TilesTurned;
    };
    for (const Row& r : {Row{"Maya", 0, 2}, Row{"Ana", pairs, 2 * pairs}, Row{"Pear", 0, 0}}) {
        SCOPED_TRACE(r.Name);
        const auto games = record.Games(QString::fromLatin1(r.Name), QStringLiteral("alphabet"), false);
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].pairs, r.Pairs);
        EXPECT_EQ(games[0].tilesTurned, r.TilesTurned) << "not the tiles this player turned";
        EXPECT_EQ(games[0].computerStrength, 3) << "the game against the computer does not say how strong it was";
    }

    ProgressWindow& window = OpenFromTheMenu(h);
    ASSERT_TRUE(window.Show(QStringLiteral("Maya"), QStringLiteral("alphabet"), false));
    ASSERT_EQ(window.Table().rowCount(), 1);
    EXPECT_EQ(window.Table().data(window.Table().index(0, 8)).toString(), "2");
    for (auto* s : window.TurnsChart()->series()) {
        if (s->name() == QStringLiteral("Level One")) {
            EXPECT_TRUE(qobject_cast<QXYSeries*>(s)->points().isEmpty()) << "a game without a pair is charted";
        }
    }
    EXPECT_FALSE(window.Summary().contains(QStringLiteral("tiles per pair"))) << window.Summary().toStdString();
}

// A child playing alone is recorded under the name the Players dialog gave the one seat, and after
// a restart still is; only the seat never named is "Player", as before there were players.
TEST(RecordOfGames, AChildPlayingAloneIsRecordedUnderHerNameAlsoAfterARestart) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.A().mnuImgMath_Click();
    Player maya = Players::DefaultPlayer(0);
    maya.Name = QStringLiteral("Maya");
    PlayersRoom::Of(&h.A())->SetPlayers(*Players::Make({maya}));
    h.PlayToTheEnd(20);
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    WaitForTheRecord(h);
    ProgressRecord& record = RoomOf(h).WaitUntilOpen();
    EXPECT_EQ(record.Games(QStringLiteral("Maya"), QStringLiteral("math"), false).size(), 1u);
    EXPECT_TRUE(record.Games(QStringLiteral("Player"), QStringLiteral("math"), false).empty()) << "Maya was filed as Player";
    ProgressWindow& window = OpenFromTheMenu(h);
    EXPECT_EQ(window.findChildren<QComboBox*>().at(0)->currentText(), "Maya") << "the Progress window opens on another player";
    h.A().close();
    const QByteArray file = h.ReadSettingsFile();
    EXPECT_TRUE(file.contains("Players=1\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("Player1Name=Maya\r\n")) << file.toStdString();

    ArenaHarness next;   // the same record, the settings file as the last close left it
    next.WriteSettings(file);
    next.Open();
    next.A().ThisGame.Speed = 1;
    ASSERT_EQ(PlayersRoom::Of(&next.A())->Table().At(0).Name, "Maya");
    next.PlayToTheEnd(15);
    WaitForTheRecord(next);
    // The seat back to the one never named: "Player" again.
    PlayersRoom::Of(&next.A())->SetPlayers(Players());
    next.PlayToTheEnd(10);
    WaitForTheRecord(next);
    ProgressRecord& again = RoomOf(next).WaitUntilOpen();
    EXPECT_EQ(again.Games(QStringLiteral("Maya"), QStringLiteral("math"), false).size(), 2u);
    EXPECT_EQ(again.Games(QStringLiteral("Player"), QStringLiteral("math"), false).size(), 1u);
    EXPECT_TRUE(again.Games(QStringLiteral("Player 1"), QStringLiteral("math"), false).empty());
}

TEST(RecordOfGames, GameProgressStandsBeforeQuitPlayingAndTheWindowFollowsNewGames) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    const QList<QAction*> items = h.A().Menu(0)->actions();
    const auto progress = items.indexOf(RoomOf(h).ProgressItem());
    ASSERT_GE(progress, 0);
    EXPECT_EQ(items.value(progress + 1), h.A().MenuItem(2)) << "Progress... comes just before Quit Playing";
    EXPECT_EQ(RoomOf(h).ProgressItem()->text(), "Progress...");

    ProgressWindow& window = OpenFromTheMenu(h);
    EXPECT_EQ(window.windowTitle(), "Progress");
    EXPECT_EQ(window.Summary(), "No games recorded yet.");
    EXPECT_TRUE(window.Table().Games().empty());
    // A game that ends while the window is open shows in it.
    h.PlayToTheEnd(20);
    WaitForTheRecord(h);
    QTRY_COMPARE_WITH_TIMEOUT(window.Table().Games().size(), size_t(1), 5000);
    // Opened again, it is the same window.
    RoomOf(h).ProgressItem()->trigger();
    EXPECT_EQ(RoomOf(h).Window(), &window);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_VERIFY(RoomOf(h).Window() == nullptr);
}

// Tab goes round every part of the window, each named for a screen reader, and Escape closes it.
TEST(RecordOfGames, TheProgressWindowIsGoneRoundByTabAndEveryStopIsNamed) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.PlayToTheEnd(15);
    WaitForTheRecord(h);
    ProgressWindow& window = OpenFromTheMenu(h);
    window.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &window);
    auto* players = window.findChildren<QComboBox*>().at(0);
    players->setFocus();
    for (QWidget* w = players->nextInFocusChain(); w != players; w = w->nextInFocusChain()) if (w->isVisible() && w->focusPolicy() & Qt::TabFocus) qDebug() << w << w->accessibleName() << (w->property("text").toString());
    QList<QWidget*> stops;
    for (QWidget* w = players; w && !stops.contains(w); w = QApplication::focusWidget()) {
        stops << w;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), players) << "Tab comes back round to the player's chooser";
    QStringList names;
    for (QWidget* w : stops) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className() << " has no name for a screen reader";
        names << name;
        // A chooser says its choice as its name; the screen reader reads the label it is labelled by.
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            names << label->text(QAccessible::Name).remove(QLatin1Char('&'));
    }
    for (const char* expected : {"Player:", "Image set:", "Dates:", "Chart summary", "Games, newest first", "Export to CSV...",
                                 "Report...", "Forget This Player...", "Close"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected << " is not reached by Tab: "
                                                                   << names.join(QStringLiteral(" / ")).toStdString();
    // Each chart is described by the summary, which says the one game played.
    EXPECT_TRUE(window.Summary().startsWith(QStringLiteral("Pictures, Level One: 1 game in all, about ")))
        << window.Summary().toStdString();
    for (const char* chart : {"Tiles turned per pair", "Seconds"}) {
        const auto at = names.indexOf(QString::fromLatin1(chart));
        ASSERT_GE(at, 0) << chart << " is not reached by Tab";
        QWidget* view = nullptr;
        for (QWidget* w : stops)
            if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) == QString::fromLatin1(chart)) view = w;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Description), window.Summary()) << chart;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(RoomOf(h).Window() == nullptr);
}

TEST(RecordOfGames, ADamagedRecordIsToldOnceInTheProgressWindow) {
    ArenaHarness h;
    QDir(h.Dir.path()).mkpath(QStringLiteral("twindle"));
    {
        QFile f(h.ProgressPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    h.Open();
    ProgressWindow* window = &OpenFromTheMenu(h);
    EXPECT_TRUE(window->Notice().contains(QStringLiteral("progress.sqlite.damaged-"))) << window->Notice().toStdString();
    window->close();
    QTRY_VERIFY(RoomOf(h).Window() == nullptr);
    window = &OpenFromTheMenu(h);
    EXPECT_TRUE(window->Notice().isEmpty());
}

// A run that never opened the Progress window leaves the telling to the next one, and the record
// already told of is not told again in a later run.
TEST(RecordOfGames, ADamagedRecordNotToldInItsRunIsToldAtTheNextOpening) {
    ArenaHarness h;
    QDir(h.Dir.path()).mkpath(QStringLiteral("twindle"));
    {
        QFile f(h.ProgressPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    h.Open();
    RoomOf(h).WaitUntilOpen();
    h.A().close();
    h.Arena.reset();
    h.Open();   // the next run, the same record
    ProgressWindow* window = &OpenFromTheMenu(h);
    EXPECT_TRUE(window->Notice().contains(QStringLiteral("progress.sqlite.damaged-")))
        << "the next run says nothing of the record moved aside: \"" << window->Notice().toStdString() << '"';
    h.A().close();
    h.Arena.reset();
    h.Open();
    window = &OpenFromTheMenu(h);
    EXPECT_TRUE(window->Notice().isEmpty()) << "told again in a later run: " << window->Notice().toStdString();
}

// A Progress window opened and closed as it opened leaves the settings file as it was, byte for byte.
TEST(RecordOfGames, AProgressWindowLeftAsItOpenedLeavesTheSettingsFileAsItWas) {
    ArenaHarness plain;
    plain.Open();
    plain.A().close();
    const QByteArray without = plain.ReadSettingsFile();
    ASSERT_FALSE(without.isEmpty());
    for (const QByteArray& start : {without, without + "ProgressWindow=\r\n", without + "ProgressWindow=not a place\r\n",
                                    without + "ProgressWindow=40,30,700,500\r\n"}) {
        SCOPED_TRACE(start.toStdString());
        ArenaHarness h;
        h.WriteSettings(start);
        h.Open();
        OpenFromTheMenu(h);
        RoomOf(h).Window()->close();
        QTRY_VERIFY(RoomOf(h).Window() == nullptr);
        h.A().close();
        EXPECT_EQ(h.ReadSettingsFile(), start);
    }
}

// Quitting right after a game over: the closing game's row is written within the close's wait,
// and a record that another copy of the game holds locked keeps the quit waiting no longer.
TEST(RecordOfGames, AQuitRightAfterAGameOverEndsWithinTheClosesWait) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "another copy holds the record" : "the record is free");
        ArenaHarness h;
        h.Open();
        h.A().ThisGame.Speed = 1;
        RoomOf(h).WaitUntilOpen();
        const QString name = QStringLiteral("holder%1").arg(locked);
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            holder.setDatabaseName(h.ProgressPath());
            ASSERT_TRUE(holder.open());
            QSqlQuery q(holder);
            if (locked) {
                ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            }
            h.PlayToTheEnd(10);
            QElapsedTimer quitting;
            quitting.start();
            h.A().mnuGameQuit_Click();
            const auto took = std::chrono::milliseconds(quitting.elapsed());
            EXPECT_EQ(h.Closes, 1);
            // Well below the record's busy timeout, which a waiting quit would show.
            EXPECT_LT(took, ProgressRecord::CloseWait + 1000ms) << took.count() << " ms";
            if (locked) q.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(name);
        // Behind the lock the row is dropped or, once the lock goes, written late by the record's
        // own thread: never twice.
        ProgressRecord reread(h.ProgressPath());
        const auto rows = reread.Games(QStringLiteral("Player"), QStringLiteral("pictures"), false).size();
        if (locked)
            EXPECT_LE(rows, 1u);
        else
            EXPECT_EQ(rows, 1u);
    }
}

// A term of games played through the real window, a few levels getting easier, shown in the
// Progress window from the menu: the charts hold a line per level played and the best possible,
// each point a game as it was played. The window is written as a picture to look at; with
// TWINDLE_SCREENS_DIR set, also there as progress.png.
TEST(RecordOfGames, ATermOfGamesIsChartedPerLevelAndPictured) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.A().mnuImgAlpha_Click();
    constexpr int Rounds = 10;
    // A game every other day of a term, at four in the afternoon.
    QDateTime ended(QDate(2026, 9, 7), QTime(16, 0), QTimeZone::utc());
    RoomOf(h).SetClock([&ended] { return ended; });
    // Wrong pairs turned up in each game of the term, fewer as it goes on.
    struct Level {
        void (frmArena::*Choose)();
        const char* Name;
        int Mismatches[Rounds];
    };
    const Level levels[] = {{&frmArena::mnuLevel1_Click, "Level One", {5, 4, 4, 3, 3, 2, 3, 1, 1, 0}},
                            {&frmArena::mnuLevel2_Click, "Level Two", {8, 7, 6, 6, 4, 5, 3, 3, 2, 1}},
                            {&frmArena::mnuLevel3_Click, "Level Three", {12, 11, 9, 9, 7, 8, 6, 5, 4, 3}}};
    std::map<std::string, std::vector<double>> turnsPerPair;
    for (int round = 0; round < Rounds; ++round)
        for (const Level& level : levels) {
            (h.A().*level.Choose)();
            // Level One is played unscored; the score is put on again for the others.
            if (level.Choose != &frmArena::mnuLevel1_Click && !h.A().ThisGame.ShowScore) h.A().mnuOptShwScr_Click();
            h.A().NewGame();
            const int mismatches = level.Mismatches[round];
            const int seconds = 20 + 5 * mismatches + (round * 7) % 5;
            const auto [x, y] = h.Mismatch();
            for (int m = 0; m < mismatches; ++m) {
                h.ClickTile(x);
                if (m == 0) h.Clock += seconds;
                h.ClickTile(y);
            }
            h.PlayToTheEnd(mismatches == 0 ? seconds : 0);
            ASSERT_EQ(h.A().ThisGame.Status, 0);
            turnsPerPair[level.Name].push_back(double(h.B().Play().intClicks) / (h.TileCount() / 2));
            ended = ended.addSecs(level.Choose == &frmArena::mnuLevel3_Click ? 2 * 86400 - 1200 : 600);
        }
    WaitForTheRecord(h);

    ProgressWindow& window = OpenFromTheMenu(h);
    ASSERT_EQ(window.Table().Games().size(), size_t(3 * Rounds));
    QChart* chart = window.TurnsChart();
    ASSERT_EQ(chart->series().size(), 10) << "each level's games, mean and trend, and the best possible";
    for (const auto& [name, expected] : turnsPerPair) {
        SCOPED_TRACE(name);
        QXYSeries* line = nullptr;
        for (auto* s : chart->series())
            if (s->name() == QString::fromStdString(name)) line = qobject_cast<QXYSeries*>(s);
        ASSERT_NE(line, nullptr);
        const QList<QPointF> points = line->points();
        ASSERT_EQ(points.size(), qsizetype(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(points[qsizetype(i)].y(), expected[i]) << "game " << i + 1;
    }
    EXPECT_EQ(window.Table().Games().front().ended, ended.addSecs(-(2 * 86400 - 1200)));
    EXPECT_EQ(window.Table().Games().front().verdict, KeyOfVerdictShown(h));
    EXPECT_EQ(window.Table().data(window.Table().index(0, 11)).toString(), h.Label(QStringLiteral("lblWinner"))->Caption());
    EXPECT_EQ(window.Summary().count(QLatin1Char('\n')), 2) << window.Summary().toStdString();
    EXPECT_TRUE(window.Summary().contains(QStringLiteral("Alphabet, Level Three: 10 games in all, about ")));

    const QPixmap shot = window.grab();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(PROGRESS_SCREENS_DIR));
    EXPECT_TRUE(shot.save(QDir(QStringLiteral(PROGRESS_SCREENS_DIR)).filePath(QStringLiteral("progress.png"))));
    const QString docs = qEnvironmentVariable("TWINDLE_SCREENS_DIR");
    if (!docs.isEmpty()) {
        QDir().mkpath(docs);
        EXPECT_TRUE(shot.save(QDir(docs).filePath(QStringLiteral("progress.png"))));
    }
}

} // namespace
