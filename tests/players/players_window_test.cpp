// Players at one screen, as they meet the real window: the strip with two or more players, turns
// by mouse and keyboard, the computer's turns at the speed bar's pace and cut short at once, what a
// screen reader hears, the end of a game and the players kept in the settings file.
#include "tests/common/arena_harness.h"

#include "app/desktopseams.h"

#include "model/playerssettings.h"
#include "players/playersdialog.h"
#include "players/playersroom.h"
#include "players/playersstrip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

namespace {

void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key), m);
}

// Typing letters of any script, one key at a time, as a keyboard layout gives them.
void Type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// The settings file's text for a table of players, after the game's own keys.
QByteArray FileOf(const Players& players) {
    QByteArray text = "[Game Settings]\r\nImage=4\r\nLevel=1\r\n";
    for (const auto& [key, value] : PlayersSettings(players)) text += (key + QLatin1Char('=') + value).toUtf8() + "\r\n";
    return text;
}

int FaceDownOf(const ArenaHarness& h) {
    int n = 0;
    for (int i = 0; i < h.TileCount(); ++i) n += h.B().State(i) == TileState::FaceDown;
    return n;
}

Players Humans(int n) {
    std::vector<Player> list;
    for (int i = 0; i < n; ++i) list.push_back(Players::DefaultPlayer(i));
    list[0].Name = QStringLiteral("Maya");
    return *Players::Make(list);
}

Players AgainstTheComputer(bool computerFirst) {
    std::vector<Player> list{Players::DefaultPlayer(0), Players::DefaultComputer()};
    list[0].Name = QStringLiteral("Maya");
    list[1].Computer = ComputerStrength::Strong;
    if (computerFirst) std::swap(list[0], list[1]);
    return *Players::Make(list);
}

class PlayersWindow : public ::testing::Test {
protected:
    void Open(const Players& players) {
        h.WriteSettings(FileOf(players));
        h.Open();
        h.A().ThisGame.Speed = 7;
    }
    PlayersRoom& Room() const {
        PlayersRoom* room = PlayersRoom::Of(&h.A());
        EXPECT_NE(room, nullptr);
        return *room;
    }
    QString Headline() const { return Room().Strip()->Headline(); }
    int FaceDown() const {
        int n = 0;
        for (int i = 0; i < h.TileCount(); ++i) n += h.B().State(i) == TileState::FaceDown;
        return n;
    }
    bool Over() const { return h.A().ThisGame.Status == GameStatus::GameOver; }
    // Lets the computer's turn run until it is a human's turn or the game is over.
    void WaitForHumans() {
        for (int guard = 0; guard < 500 && Room().ComputersTurn(); ++guard) QTest::qWait(5);
        ASSERT_FALSE(Room().ComputersTurn()) << "the computer's turn never ended";
    }
    // The two tiles of a pair not yet cleared, or of two pairs that do not match.
    std::pair<int, int> OpenPair(bool matching) const {
        std::vector<std::pair<int, int>> left;
        for (const auto& p : h.Pairs())
            if (h.B().State(p.first) == TileState::FaceDown && h.B().State(p.second) == TileState::FaceDown) left.push_back(p);
        if (left.empty()) return {-1, -1};
        if (matching) return left.front();
        return left.size() > 1 ? std::pair{left[0].first, left[1].first} : std::pair{-1, -1};
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    int FocusedTile() const {
        for (int i = 0; i < h.TileCount(); ++i)
            if (h.Tile(i) == Focused()) return i;
        return -1;
    }
    // The keyboard's way to a tile, as a player takes it: the arrows, then Space.
    void TurnByKeys(int target) {
        const int row = h.A().ThisGame.Level > 2 ? 5 : 4;
        for (int guard = 0; FocusedTile() != target && guard < 40; ++guard) {
            const int at = FocusedTile();
            ASSERT_GE(at, 0) << "the focus left the board";
            if (at / row < target / row) Key(Qt::Key_Down);
            else if (at / row > target / row) Key(Qt::Key_Up);
            else if (at % row < target % row) Key(Qt::Key_Right);
            else Key(Qt::Key_Left);
        }
        ASSERT_EQ(FocusedTile(), target);
        Key(Qt::Key_Space);
    }
    ArenaHarness h;
};

TEST_F(PlayersWindow, TheStripShowsBelowTheBoardWithTwoOrMorePlayersAndNotWithOne) {
    // The window without players, as it was before them: its size and its design area's place.
    QSize alone;
    QRect design;
    {
        ArenaHarness one;
        one.Open();
        alone = one.A().size();
        design = one.A().centralWidget()->geometry();
        EXPECT_FALSE(PlayersRoom::Of(&one.A())->StripShown()) << "a strip with one player";
    }
    for (int n = 1; n <= Players::MaxPlayers; ++n) {
        SCOPED_TRACE(std::to_string(n) + " players");
        ArenaHarness table;
        table.WriteSettings(FileOf(Humans(n)));
        table.Open();
        const QToolBar* bar = PlayersRoom::Of(&table.A())->StripBar();
        EXPECT_EQ(PlayersRoom::Of(&table.A())->StripShown(), n > 1);
        if (n > 1) {
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->isVisible());
        }
        EXPECT_EQ(table.A().centralWidget()->geometry(), design) << "the design area moved or changed its size";
        const int grown = n > 1 ? bar->height() : 0;
        EXPECT_EQ(table.A().size(), alone + QSize(0, grown)) << "the window is not the design area and the strip";
        if (n > 1) {
            EXPECT_GE(bar->geometry().top(), design.bottom()) << "the strip is not below the board";
            EXPECT_GT(bar->height(), 40) << "the turn's token is not shown large";
            for (int i = 0; i < Players::MaxPlayers; ++i)
                EXPECT_EQ(table.Find<QLabel>(QStringLiteral("lblPairs%1").arg(i + 1))->isVisible(), i < n);
        }
        // Centred on the screen with the strip counted.
        const QRect outer = table.A().OuterRect();
        EXPECT_NEAR(outer.center().x(), table.Screen.width() / 2, 2);
        EXPECT_NEAR(outer.center().y(), table.Screen.height() / 2, 2);
    }
}

TEST_F(PlayersWindow, TwoPlayersTakeTurnsByMouseAndTheOneWithMorePairsWins) {
    Open(Humans(2));
    EXPECT_EQ(Headline(), QStringLiteral("Maya's turn"));
    const auto [a, b] = OpenPair(false);
    h.ClickTile(a);
    h.ClickTile(b);
    EXPECT_EQ(Room().ThisTurns().Current(), 1) << "a miss did not pass the turn";
    EXPECT_EQ(Headline(), QStringLiteral("Player 2's turn"));
    // Player 2 clears every pair but the last two; a match keeps the turn.
    while (FaceDown() > 4) {
        const auto [c, d] = OpenPair(true);
        h.ClickTile(c);
        h.ClickTile(d);
        EXPECT_EQ(Room().ThisTurns().Current(), 1) << "a match passed the turn";
    }
    const auto [e, f] = OpenPair(false);
    h.ClickTile(e);
    h.ClickTile(f);
    EXPECT_EQ(Room().ThisTurns().Current(), 0);
    for (int k = 0; k < 2; ++k) {
        const auto [c, d] = OpenPair(true);
        h.ClickTile(c);
        h.ClickTile(d);
    }
    ASSERT_TRUE(Over());
    EXPECT_EQ(Room().ThisTurns().Pairs(0), 2);
    EXPECT_EQ(Room().ThisTurns().Pairs(1), 4);
    EXPECT_EQ(Headline(), QStringLiteral("Player 2 wins!"));
    EXPECT_EQ(Room().Strip()->PairsText(0), QStringLiteral("Maya, 2 pairs"));
    EXPECT_EQ(Room().Strip()->PairsText(1), QStringLiteral("Player 2, 4 pairs"));
    EXPECT_TRUE(h.Label(QStringLiteral("lblWinner"))->isVisible()) << "no verdict for the winner";
    for (const char* score : {"lblScoreThis", "lblScoreHigh", "lblScoreLast"})
        EXPECT_FALSE(h.Label(QString::fromLatin1(score))->isVisible()) << score << " shown in a game of two";
}

TEST_F(PlayersWindow, ATieIsASharedWin) {
    Open(Humans(3));
    // Maya 3 pairs, then a miss; Player 2 3 pairs; Player 3 none.
    for (int player = 0; player < 2; ++player) {
        for (int k = 0; k < 3; ++k) {
            const auto [c, d] = OpenPair(true);
            h.ClickTile(c);
            h.ClickTile(d);
        }
        if (player == 0) {
            const auto [e, f] = OpenPair(false);
            h.ClickTile(e);
            h.ClickTile(f);
        }
    }
    ASSERT_TRUE(Over());
    EXPECT_EQ(Headline(), QStringLiteral("Maya and Player 2 share the win!"));
    EXPECT_EQ(Room().Strip()->PairsText(2), QStringLiteral("Player 3, 0 pairs"));
}

// A game of several players neither shows nor changes the single player's record: the one
// player's next game is scored as the first of its series.
TEST_F(PlayersWindow, AGameOfTwoLeavesTheSinglePlayersHighScoreAlone) {
    h.Open();
    h.A().ThisGame.Speed = 7;
    h.PlayToTheEnd(30);
    ASSERT_TRUE(h.Label(QStringLiteral("lblScoreHigh"))->isVisible());
    const QString high = h.Label(QStringLiteral("lblScoreHigh"))->Caption();
    Room().SetPlayers(Humans(2));
    h.PlayToTheEnd(1);
    ASSERT_TRUE(Over());
    EXPECT_FALSE(h.Label(QStringLiteral("lblScoreHigh"))->isVisible());
    Room().SetPlayers(Players());
    EXPECT_FALSE(Room().StripShown());
    h.PlayToTheEnd(30);
    EXPECT_EQ(h.Label(QStringLiteral("lblScoreHigh"))->Caption(), high) << "the game of two changed the high score";
}

TEST_F(PlayersWindow, AGameAgainstTheComputerByKeyboard) {
    Open(AgainstTheComputer(false));
    QSignalSpy turned(&h.A(), &frmArena::Turned);
    // Maya misses by keyboard: the computer plays.
    const auto [a, b] = OpenPair(false);
    TurnByKeys(a);
    // The computer's first tile comes a whole second after her miss, after her presses below
    // however loaded the machine is; at the pace of 7 ms it sometimes came among them.
    h.A().ThisGame.Speed = 1000;
    TurnByKeys(b);
    ASSERT_TRUE(Room().ComputersTurn());
    EXPECT_EQ(Headline(), QStringLiteral("Pear's turn, the computer plays"));
    EXPECT_TRUE(h.A().PlayersInputHeld());
    // Her keys and clicks during its turn are ignored.
    turned.clear();
    const auto [c, d] = OpenPair(true);
    TurnByKeys(c);
    h.ClickTile(d);
    EXPECT_TRUE(turned.isEmpty()) << "a player's press turned a tile in the computer's turn";
    // It turns its tiles at the speed bar's pace, not at once.
    const int board = h.TileCount() - FaceDown();
    EXPECT_EQ(board, 0);
    h.A().ThisGame.Speed = 7;
    WaitForHumans();
    EXPECT_FALSE(turned.isEmpty()) << "the computer did not play";
    // Then Maya and the computer in turn, until the board is clear.
    for (int guard = 0; guard < 40 && !Over(); ++guard) {
        WaitForHumans();
        if (Over()) break;
        const auto [e, f] = OpenPair(true);
        if (e < 0) {
            // A face up tile from the computer's unfinished pair cannot be: the turn is whole.
            FAIL() << "no pair left on a board in play";
        }
        TurnByKeys(e);
        TurnByKeys(f);
    }
    ASSERT_TRUE(Over());
    EXPECT_EQ(Room().ThisTurns().Pairs(0) + Room().ThisTurns().Pairs(1), h.TileCount() / 2);
    EXPECT_FALSE(h.A().PlayersInputHeld()) << "the board stays held after the game";
}

// One switch plays every human turn; during the computer's the switch turns nothing.
TEST_F(PlayersWindow, SwitchScanningPlaysEveryHumansTurnAndNotTheComputers) {
    Open(AgainstTheComputer(false));
    h.A().mnuOptScan_Click();
    const auto scanTo = [&](int tile) {
        for (int step = 0; step <= h.TileCount() && FocusedTile() != tile; ++step) h.Scan().ScanStep();
        return FocusedTile() == tile;
    };
    const auto [a, b] = OpenPair(false);
    ASSERT_TRUE(scanTo(a));
    Key(Qt::Key_Space);
    ASSERT_TRUE(scanTo(b));
    Key(Qt::Key_Space);
    ASSERT_TRUE(Room().ComputersTurn()) << "the switch's miss did not pass the turn";
    QSignalSpy turned(&h.A(), &frmArena::Turned);
    QTest::mouseClick(h.Tile(FocusedTile() >= 0 ? FocusedTile() : 0), Qt::LeftButton);
    Key(Qt::Key_Space);
    EXPECT_TRUE(turned.isEmpty()) << "the switch turned a tile in the computer's turn";
    WaitForHumans();
    if (Over()) return;
    const auto [c, d] = OpenPair(true);
    turned.clear();
    ASSERT_TRUE(scanTo(c));
    Key(Qt::Key_Space);
    EXPECT_EQ(turned.size(), 1) << "the switch does not play the human's next turn";
    (void)d;
}

// The computer's turn runs on the window's timers: the window answers between its two tiles, so
// that Quit Playing or the close box ends the game before its second tile. A turn played in one
// go (a blocking wait between its tiles) would turn both first.
TEST_F(PlayersWindow, QuitPlayingOrTheCloseBoxDuringTheComputersTurnEndTheGameAtOnce) {
    const std::vector<std::pair<const char*, std::function<void(frmArena&)>>> ends{
        {"Quit Playing", [](frmArena& a) { a.MenuItem(2)->trigger(); }},
        {"the close box", [](frmArena& a) { a.close(); }}};
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        ArenaHarness t;
        t.WriteSettings(FileOf(AgainstTheComputer(true)));
        t.Open();
        t.A().ThisGame.Speed = 40;
        PlayersRoom* room = PlayersRoom::Of(&t.A());
        ASSERT_TRUE(room->ComputersTurn());
        int turns = 0;
        QObject::connect(&t.A(), &frmArena::Turned, [&, end = end] {
            if (++turns == 1) QTimer::singleShot(0, t.Arena.get(), [&] { end(t.A()); });
        });
        for (int guard = 0; guard < 200 && t.Closes == 0; ++guard) QTest::qWait(5);
        EXPECT_EQ(t.Closes, 1) << "the window did not close";
        QTest::qWait(150);
        EXPECT_EQ(turns, 1) << "the computer went on playing after the end";
        EXPECT_FALSE(room->ComputersTurn());
    }
}

TEST_F(PlayersWindow, TheComputerWaitsWhileThePlayersDialogIsOpen) {
    Open(AgainstTheComputer(true));
    ASSERT_TRUE(Room().ComputersTurn());
    int turned = 0;
    QObject::connect(&h.A(), &frmArena::Turned, [&] { ++turned; });
    // Two new deals give the first turn back to the computer, its first step timed at this pace.
    h.A().NewGame();
    h.A().NewGame();
    ASSERT_TRUE(Room().ComputersTurn());
    Room().mnuOptPlayers_Click();
    ASSERT_NE(Room().Dialog(), nullptr);
    QTest::qWait(30 * h.A().ThisGame.Speed);
    EXPECT_EQ(turned, 0) << "the computer played behind the open dialog";
    EXPECT_EQ(FaceDown(), h.TileCount());
    Room().Dialog()->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return turned > 0; }, 3000)) << "the computer did not play once the dialog closed";
}

// Nothing of the cut turn is played on the new board, which the next player begins with the board
// free for their hand.
TEST_F(PlayersWindow, ANewGameOrANewChoiceCutsTheComputersTurnShort) {
    const std::vector<std::pair<const char*, std::function<void(frmArena&)>>> cuts{
        {"New Game", [](frmArena& a) { a.MenuItem(1)->trigger(); }},
        {"a new level", [](frmArena& a) { a.MenuItem(22)->trigger(); }}};
    for (const auto& [name, cut] : cuts) {
        SCOPED_TRACE(name);
        ArenaHarness t;
        t.WriteSettings(FileOf(AgainstTheComputer(true)));
        t.Open();
        t.A().ThisGame.Speed = 300;
        int turned = 0;
        QObject::connect(&t.A(), &frmArena::Turned, [&, cut = cut] {
            if (++turned == 1) QTimer::singleShot(0, t.Arena.get(), [&] { cut(t.A()); });
        });
        QSignalSpy dealt(&t.A(), &frmArena::Dealt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dealt.isEmpty(); }, 3000));
        EXPECT_EQ(PlayersRoom::Of(&t.A())->ThisTurns().Current(), 1) << "the next deal is not begun by the next player";
        EXPECT_FALSE(PlayersRoom::Of(&t.A())->ComputersTurn());
        EXPECT_FALSE(t.A().PlayersInputHeld()) << "the board is still held for the computer";
        QTest::qWait(2 * t.A().ThisGame.Speed);
        EXPECT_EQ(turned, 1) << "the cut turn went on on the new board";
        EXPECT_EQ(FaceDownOf(t), t.TileCount());
    }
}

// What a screen reader hears of it over the accessibility bus is checked by players-turn-check.py.
TEST_F(PlayersWindow, ATurnChangeIsToldAndTheStripsTurnIsReadable) {
    Open(Humans(2));
    QSignalSpy told(&Room(), &PlayersRoom::TurnAnnounced);
    const auto [a, b] = OpenPair(false);
    h.ClickTile(a);
    h.ClickTile(b);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().front().toString(), QStringLiteral("Player 2's turn"));
    // A match keeps the turn: nothing more is told.
    const auto [c, d] = OpenPair(true);
    h.ClickTile(c);
    h.ClickTile(d);
    EXPECT_EQ(told.size(), 1);
    QAccessibleInterface* turn = QAccessible::queryAccessibleInterface(h.Find<QLabel>(QStringLiteral("lblTurn")));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->text(QAccessible::Name), QStringLiteral("Player 2's turn"));
    QAccessibleInterface* pairs = QAccessible::queryAccessibleInterface(h.Find<QLabel>(QStringLiteral("lblPairs2")));
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->text(QAccessible::Name), QStringLiteral("Player 2, 1 pair"));
}

// The columns of a grab that hold ink: pixels darker than the strip's ground.
std::pair<int, int> InkColumns(const QImage& shot) {
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The columns where two grabs of the same size differ.
std::pair<int, int> ChangedColumns(const QImage& a, const QImage& b) {
    int first = -1, last = -1;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Whether a label shows its text whole within itself, as the strip draws it.
bool ShownWhole(const QLabel* label, const QString& text) {
    const QString shown = label->text();
    QString plain = shown;
    plain.remove(QChar(0x2068)).remove(QChar(0x2069));
    if (plain != text) return false;
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QRect needs = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | (label->wordWrap() ? Qt::TextWordWrap : 0), shown);
    return needs.width() <= room.width() && needs.height() <= room.height();
}

// Names in the strip: an Arabic name reads before its pairs beside its token, a long name uses the
// room the strip has, a name never turns the turn's text round, and the end's text is never cut.
TEST_F(PlayersWindow, TheStripShowsEachNameInItsOwnDirectionInTheRoomThereIs) {
    const QString layla = QStringLiteral("\u0644\u064A\u0644\u0649");
    const QString longName = QStringLiteral("Alexandra Konstantin");
    std::vector<Player> two{Players::DefaultPlayer(0), Players::DefaultPlayer(1)};
    two[0].Name = layla;
    two[1].Name = longName;
    Open(*Players::Make(two));
    PlayersStrip* strip = Room().Strip();
    ASSERT_NE(strip, nullptr);
    QApplication::processEvents();
    auto* pairs1 = h.Find<QLabel>(QStringLiteral("lblPairs1"));
    const auto* pairs2 = h.Find<QLabel>(QStringLiteral("lblPairs2"));
    const auto* turn = h.Find<QLabel>(QStringLiteral("lblTurn"));
    ASSERT_TRUE(pairs1 && pairs2 && turn);

    // The count is drawn at the right of the Arabic name, as "ليلى: 0" reads beside its token.
    strip->ShowTurn(0, {0, 0});
    const QImage none = pairs1->grab().toImage();
    strip->ShowTurn(0, {1, 0});
    const QImage one = pairs1->grab().toImage();
    const auto [inkFrom, inkTo] = InkColumns(none);
    const auto [countFrom, countTo] = ChangedColumns(none, one);
    ASSERT_GE(inkFrom, 0) << "nothing is drawn for the first player";
    ASSERT_GE(countFrom, 0) << "the count is not drawn";
    EXPECT_GE(countTo, inkTo - 2) << "the count is not at the end of the line";
    EXPECT_GT(countFrom, inkFrom + (inkTo - inkFrom) / 2) << "the count is drawn before the name";
    EXPECT_TRUE(ShownWhole(pairs1, layla + QStringLiteral(": 1")));
    QDir().mkpath(QStringLiteral(PLAYERS_SCREENS_DIR));
    strip->grab().save(QDir(QStringLiteral(PLAYERS_SCREENS_DIR)).filePath(QStringLiteral("strip-arabic-name.png")));

    // A name of twenty letters is shown whole when the strip has room for it.
    EXPECT_TRUE(ShownWhole(pairs2, longName + QStringLiteral(": 0"))) << pairs2->text().toStdString();
    EXPECT_TRUE(ShownWhole(turn, layla + QStringLiteral("'s turn"))) << turn->text().toStdString();

    // A name entered with a right-to-left override turns nothing round.
    two[0].Name = QStringLiteral("Ann\u202E");
    Room().SetPlayers(*Players::Make(two));
    EXPECT_EQ(Headline(), QStringLiteral("Ann's turn"));
    EXPECT_TRUE(ShownWhole(turn, QStringLiteral("Ann's turn"))) << turn->text().toStdString();

    // Four long names share the strip, each within its own room; the shared win is said whole.
    std::vector<Player> four;
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        four.push_back(Players::DefaultPlayer(i));
        four.back().Name = QStringLiteral("Konstantinopoulou %1").arg(i + 1);
    }
    Room().SetPlayers(*Players::Make(four));
    for (const std::vector<int>& winners : {std::vector<int>{1}, std::vector<int>{0, 3}, std::vector<int>{0, 1, 3}}) {
        SCOPED_TRACE(std::to_string(winners.size()) + " winners");
        std::vector<int> pairs(Players::MaxPlayers, 1);
        for (const int w : winners) pairs[static_cast<size_t>(w)] = 2;
        strip->ShowWinners(winners, pairs);
        QApplication::processEvents();
        for (int i = 0; i < Players::MaxPlayers; ++i) {
            SCOPED_TRACE("player " + std::to_string(i + 1));
            const auto* label = h.Find<QLabel>(QStringLiteral("lblPairs%1").arg(i + 1));
            const QFontMetrics metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width()) << label->text().toStdString();
            EXPECT_TRUE(label->text().endsWith(QStringLiteral(": %1").arg(pairs[static_cast<size_t>(i)]))) << "the pairs are cut off";
        }
        const QString said = PlayersStrip::WinnersText(Room().Table(), winners);
        EXPECT_EQ(Headline(), said);
        EXPECT_TRUE(ShownWhole(turn, said)) << "the end's text is cut: " << turn->text().toStdString();
        strip->grab().save(QDir(QStringLiteral(PLAYERS_SCREENS_DIR)).filePath(QStringLiteral("strip-%1-winners.png").arg(winners.size())));
    }
    // All four tied with long names: the names are heard, and the strip says whole how many share it.
    strip->ShowWinners({0, 1, 2, 3}, {2, 2, 2, 2});
    QApplication::processEvents();
    const QString shared = PlayersStrip::WinnersText(Room().Table(), {0, 1, 2, 3});
    EXPECT_EQ(Headline(), shared);
    EXPECT_TRUE(ShownWhole(turn, shared) || ShownWhole(turn, QStringLiteral("Four players share the win!")))
        << "the shared win is cut: " << turn->text().toStdString();
    EXPECT_EQ(turn->font().family(), strip->font().family()) << "the end's text is in another font";
}

// The row of small tokens rings the player whose turn it is in their own colour, and the ring
// moves on with the turn; at the end of the game nobody is ringed.
TEST_F(PlayersWindow, TheRowOfSmallTokensRingsThePlayerWhoseTurnItIs) {
    Open(Humans(3));
    QApplication::processEvents();
    // A point of the ring round a small token: halfway down its left edge, outside the token itself.
    const auto ringAt = [this](int place) {
        const QImage shot = h.Find<QLabel>(QStringLiteral("lblToken%1").arg(place + 1))->grab().toImage();
        return shot.pixelColor(1, shot.height() / 2);
    };
    const auto ringed = [&](int place) {
        const QColor seen = ringAt(place);
        const QColor own = QColor::fromRgb(TokenColourNamed(Room().Table().At(place).Colour)->Rgb);
        return seen.alpha() > 200 && std::abs(seen.red() - own.red()) + std::abs(seen.green() - own.green()) +
                                             std::abs(seen.blue() - own.blue()) < 40;
    };
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE("the turn of player " + std::to_string(turn + 1));
        ASSERT_EQ(Room().ThisTurns().Current(), turn);
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(ringed(place), place == turn) << "player " << place + 1 << (place == turn ? " is not ringed" : " is ringed");
        const auto [a, b] = OpenPair(false);
        ASSERT_GE(a, 0);
        h.ClickTile(a);
        h.ClickTile(b);
        QApplication::processEvents();
    }
    while (!Over()) {
        const auto [a, b] = OpenPair(true);
        ASSERT_GE(a, 0);
        h.ClickTile(a);
        h.ClickTile(b);
    }
    QApplication::processEvents();
    for (int place = 0; place < 3; ++place) EXPECT_FALSE(ringed(place)) << "player " << place + 1 << " is ringed after the end";
}

// The dialog by keyboard: the number of players, a name in another script, a picture from the
// strip and the computer; the table is kept after the older keys and read back by the next window.
TEST_F(PlayersWindow, TheDialogsPlayersAreKeptInTheSettingsFileAndReadBack) {
    h.WriteSettings("[Game Settings]\r\nImage=3\r\nLevel=2\r\n");
    h.Open();
    h.A().MenuItem(33)->trigger(); // sound off: a key of the window's own
    h.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
    PlayersDialog* dialog = Room().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->Count()->setFocus();
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(dialog->Count()->value(), 3);
    EXPECT_TRUE(dialog->SeatAt(2).Box->isVisible());
    EXPECT_FALSE(dialog->SeatAt(3).Box->isVisible());
    dialog->SeatAt(0).Name->setFocus();
    dialog->SeatAt(0).Name->selectAll();
    Type(dialog->SeatAt(0).Name, QStringLiteral("Мая и её очень длинное имя"));
    EXPECT_EQ(dialog->SeatAt(0).Name->text().size(), Players::MaxNameLength) << "a name longer than twenty letters";
    dialog->SeatAt(1).Picture->setFocus();
    const QString before = dialog->SeatAt(1).Picture->currentItem()->data(Qt::UserRole).toString();
    Key(Qt::Key_Right);
    const QString picked = dialog->SeatAt(1).Picture->currentItem()->data(Qt::UserRole).toString();
    EXPECT_NE(picked, before) << "the arrow did not move over the pictures' strip";
    dialog->SeatAt(2).Plays->setFocus();
    dialog->SeatAt(2).Plays->setCurrentIndex(3);
    emit dialog->SeatAt(2).Plays->activated(3);
    EXPECT_EQ(dialog->SeatAt(2).Name->text(), QStringLiteral("Pear"));
    dialog->SeatAt(2).Plays->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Room().Dialog(), nullptr) << "Enter did not accept the dialog";
    ASSERT_EQ(Room().Table().Count(), 3);
    EXPECT_TRUE(Room().StripShown());
    const Players chosen = Room().Table();
    EXPECT_EQ(chosen.At(0).Name, QStringLiteral("Мая и её очень длинное имя").left(Players::MaxNameLength));
    EXPECT_EQ(chosen.At(1).Picture, picked);
    EXPECT_EQ(chosen.At(2).Computer, ComputerStrength::Strong);
    h.A().close();

    const QByteArray file = h.ReadSettingsFile();
    EXPECT_TRUE(file.startsWith("[Game Settings]\r\nImage=3\r\nLevel=2\r\n")) << file.toStdString();
    const qsizetype sound = file.indexOf("Sound=False"), players = file.indexOf("Players=3");
    EXPECT_GE(sound, 0);
    EXPECT_GT(players, sound) << "the players are not after the window's keys";

    ArenaHarness next;
    next.WriteSettings(file);
    next.Open();
    EXPECT_EQ(PlayersRoom::Of(&next.A())->Table(), chosen);
    EXPECT_TRUE(PlayersRoom::Of(&next.A())->StripShown());
}

// The dialog with all four seats on a small screen and a large one: on the small one it fits, the
// seats scroll and Tab brings each field into view; on the large one every seat shows whole.
TEST_F(PlayersWindow, TheDialogWithFourSeatsFitsTheScreen) {
    const std::vector<std::pair<QSize, bool>> screens{{QSize(640, 480), true}, {QSize(1280, 1024), false}};
    for (const auto& [screen, scrolls] : screens) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        ArenaHarness t;
        t.Screen = screen;
        t.Open();
        t.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
        PlayersDialog* dialog = PlayersRoom::Of(&t.A())->Dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->Count()->setValue(Players::MaxPlayers);
        QApplication::processEvents();
        EXPECT_LE(dialog->height() + 30, screen.height()) << "the dialog and its title bar are taller than the screen";
        EXPECT_LE(dialog->width(), screen.width());
        const auto* seats = dialog->findChild<QScrollArea*>();
        ASSERT_NE(seats, nullptr) << "the seats cannot scroll";
        const QWidget* view = seats->viewport();
        EXPECT_EQ(seats->verticalScrollBar()->isVisible(), scrolls);
        if (!scrolls) {
            for (int i = 0; i < Players::MaxPlayers; ++i) {
                EXPECT_TRUE(view->rect().contains(QRect(dialog->SeatAt(i).Box->mapTo(view, QPoint(0, 0)), dialog->SeatAt(i).Box->size())))
                    << "seat " << i + 1 << " is not shown whole";
            }
        }
        // Tab from the number of players over every field of every seat, each shown as it comes.
        dialog->Count()->setFocus();
        const QWidget* last = dialog->SeatAt(Players::MaxPlayers - 1).Plays;
        for (int guard = 0; guard < 40 && QApplication::focusWidget() != last; ++guard) {
            Key(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            if (!seats->widget()->isAncestorOf(now)) continue;
            const QRect at(now->mapTo(view, QPoint(0, 0)), now->size());
            EXPECT_TRUE(view->rect().contains(at)) << now->objectName().toStdString() << " has the focus out of view";
        }
        EXPECT_EQ(QApplication::focusWidget(), last) << "Tab did not reach the last seat";
    }
}

// The dialog on every screen the game fits, at the desktop's scale (a screen given in its scaled
// pixels): as the seats go from one to four it stays wholly on the screen, its title bar counted,
// with OK and Cancel in view; what it looks like with four seats is kept as a picture.
struct DialogScreen {
    const char* Case;
    QSize Screen;
};
void PrintTo(const DialogScreen& c, std::ostream* os) { *os << c.Case; }

class PlayersDialogOnScreen : public ::testing::TestWithParam<DialogScreen> {};

TEST_P(PlayersDialogOnScreen, OpensAndStaysWhollyOnTheScreenWithOKAndCancelInView) {
    constexpr int TitleBar = 30; // the least a window manager puts above a dialog
    ArenaHarness t;
    t.Screen = GetParam().Screen;
    t.Open();
    const QRect area = t.A().ScreenArea();
    t.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
    PlayersDialog* dialog = PlayersRoom::Of(&t.A())->Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (int seats = 1; seats <= Players::MaxPlayers; ++seats) {
        SCOPED_TRACE(std::to_string(seats) + " players");
        dialog->Count()->setValue(seats);
        QApplication::processEvents();
        const QRect outer = dialog->frameGeometry().adjusted(0, dialog->frameGeometry() == dialog->geometry() ? -TitleBar : 0, 0, 0);
        EXPECT_TRUE(area.contains(outer)) << "the dialog stands " << outer.width() << " x " << outer.height() << " at "
                                          << outer.left() << ", " << outer.top() << " on a screen of " << area.width()
                                          << " x " << area.height();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() != QStringLiteral("&OK") && button->text() != QStringLiteral("&Cancel")) continue;
            const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible() && dialog->rect().contains(at)) << button->text().remove(u'&').toStdString() << " is out of view";
        }
        EXPECT_TRUE(dialog->SeatAt(seats - 1).Box->isVisible()) << "the last seat is not shown";
    }
    QDir().mkpath(QStringLiteral(PLAYERS_SCREENS_DIR));
    dialog->grab().save(QDir(QStringLiteral(PLAYERS_SCREENS_DIR))
                            .filePath(QStringLiteral("players-dialog-%1.png").arg(QLatin1String(GetParam().Case))));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayersDialogOnScreen,
    ::testing::Values(DialogScreen{"Screen1280x1024", {1280, 1024}}, DialogScreen{"Screen1024x768", {1024, 768}},
                      DialogScreen{"Screen800x600", {800, 600}}, DialogScreen{"Screen1366x768AtScale150", {911, 512}},
                      DialogScreen{"Screen1280x1024AtScale2", {640, 512}}, DialogScreen{"Screen640x480AtScale125", {512, 384}},
                      DialogScreen{"Screen1280x1024AtScale4", {320, 256}}, DialogScreen{"ScreenTooLow", {1280, 400}},
                      DialogScreen{"ScreenTooNarrow", {500, 1024}}),
    [](const auto& info) { return std::string(info.param.Case); });

// What OK says, if anything, in the message it shows over the dialog; the message is closed at once.
QString RefusalAtOK(PlayersDialog* dialog) {
    QString said;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->close();
        }
    });
    watch.start(5);
    dialog->accept();
    return said;
}

void ChooseToken(const PlayersDialog::Seat& seat, const QString& colour, const QString& picture) {
    seat.Colour->setCurrentText(colour);
    for (int k = 0; k < seat.Picture->count(); ++k)
        if (seat.Picture->item(k)->data(Qt::UserRole).toString() == picture) seat.Picture->setCurrentRow(k);
}

QString TokenOf(const PlayersDialog::Seat& seat) {
    return seat.Colour->currentText() + u' ' + seat.Picture->currentItem()->data(Qt::UserRole).toString();
}

// Two players nobody could tell apart are refused at OK, with a message naming both seats: the
// same name as a person reads it (in any case, with blanks around it, composed or not, in wide
// letters), or the same colour and picture. Players who differ in one of them are taken.
TEST_F(PlayersWindow, TheDialogRefusesTwoPlayersWhoCannotBeToldApart) {
    struct Case {
        const char* What;
        const char* Names[3];
        bool SameToken; // the third player's token is the first one's
        const char* Refused; // what the message names; nullptr: the table is taken
    };
    const std::vector<Case> cases{
        {"Ann twice", {"Ann", "Bo", "Ann"}, false, "Ann"},
        {"ann in small letters with blanks round it", {"Ann", "Bo", "  ann "}, false, "ann"},
        {"Zoë with its dots as a mark of their own", {"Zo\u00EB", "Bo", "Zoe\u0308"}, false, "Zo"},
        {"ANN in wide letters", {"ANN", "Bo", "\uFF21\uFF2E\uFF2E"}, false, "\uFF21\uFF2E\uFF2E"},
        {"Ann and Anna", {"Ann", "Bo", "Anna"}, false, nullptr},
        {"the same colour and picture", {"Ann", "Bo", "Cy"}, true, "same token"},
        {"the same picture in another colour", {"Ann", "Bo", "Cy"}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ArenaHarness t;
        t.Open();
        t.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
        PlayersDialog* dialog = PlayersRoom::Of(&t.A())->Dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->Count()->setValue(3);
        for (int i = 0; i < 3; ++i) dialog->SeatAt(i).Name->setText(QString::fromUtf8(c.Names[i]));
        ChooseToken(dialog->SeatAt(0), QStringLiteral("Blue"), QStringLiteral("PIC43"));
        ChooseToken(dialog->SeatAt(2), c.SameToken ? QStringLiteral("Blue") : QStringLiteral("Green"), QStringLiteral("PIC43"));
        const QString said = RefusalAtOK(dialog);
        if (!c.Refused) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            EXPECT_EQ(PlayersRoom::Of(&t.A())->Table().Count(), 3) << "the table was not taken";
            continue;
        }
        EXPECT_TRUE(said.contains(QStringLiteral("Player 1")) && said.contains(QStringLiteral("Player 3")))
            << "the message does not name both seats: " << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.Refused))) << said.toStdString();
        EXPECT_EQ(PlayersRoom::Of(&t.A())->Dialog(), dialog) << "the dialog closed";
        EXPECT_EQ(PlayersRoom::Of(&t.A())->Table().Count(), 1) << "the table was taken";
    }
}

// A seat added to the table comes with a token nobody at the table has, even where a player took
// the colour and picture that seat would otherwise offer.
TEST_F(PlayersWindow, ANewSeatComesWithATokenNobodyHas) {
    h.Open();
    h.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
    PlayersDialog* dialog = Room().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The first player takes the second seat's token, then the third's.
    const Player second = Players::DefaultPlayer(1), third = Players::DefaultPlayer(2);
    ChooseToken(dialog->SeatAt(0), second.Colour, second.Picture);
    dialog->Count()->setValue(2);
    ChooseToken(dialog->SeatAt(1), third.Colour, third.Picture);
    dialog->Count()->setValue(Players::MaxPlayers);
    std::set<QString> tokens;
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        const QString token = TokenOf(dialog->SeatAt(i));
        EXPECT_TRUE(tokens.insert(token).second) << "player " << i + 1 << " has a token another has: " << token.toStdString();
    }
    EXPECT_TRUE(RefusalAtOK(dialog).isEmpty());
    EXPECT_EQ(Room().Table().Count(), Players::MaxPlayers);
}

// Every shortcut of the dialog leads to one place: Alt and a seat's number to its name, Alt+N to
// the number of players, and no letter is shared (the seats' fields have none of their own).
TEST_F(PlayersWindow, EveryShortcutOfTheDialogLeadsToOnePlace) {
    h.Open();
    h.A().findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
    PlayersDialog* dialog = Room().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->Count()->setValue(Players::MaxPlayers);
    std::map<QString, int> uses;
    const auto count = [&uses](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) ++uses[key.toString()];
    };
    for (const QLabel* l : dialog->findChildren<QLabel*>()) if (l->buddy()) count(l->text());
    for (const QGroupBox* g : dialog->findChildren<QGroupBox*>()) count(g->title());
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) count(b->text());
    for (const auto& [key, n] : uses) EXPECT_EQ(n, 1) << key.toStdString() << " is the shortcut of " << n << " places";
    EXPECT_EQ(uses.count(QStringLiteral("Alt+N")), 1u);
    for (int i = 0; i < Players::MaxPlayers; ++i) {
        SCOPED_TRACE("seat " + std::to_string(i + 1));
        Key(Qt::Key_1 + i, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog->SeatAt(i).Name) << "Alt and the seat's number did not reach its name";
    }
    Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Count());
}

// A damaged entry costs only its own seat, and the next close writes the seats there are and no
// other: the file holds the players' keys of the table, byte for byte, and none of the seat that
// was lost. A file that never had players gains none.
TEST_F(PlayersWindow, MissingOrDamagedPlayersKeepTheSeatsThatCanBeReadAndTheFileOnlyTheSeatsThereAre) {
    const QByteArray three = FileOf(Humans(3));
    const std::vector<Player> all = Humans(3).List();
    struct Damaged {
        const char* What;
        QByteArray Text;
        std::vector<int> Kept; // the seats still at the table, from 0
    };
    const std::vector<Damaged> files{
        {"no players' keys", "[Game Settings]\r\nImage=4\r\n", {}},
        {"a count out of range", QByteArray(three).replace("Players=3", "Players=9"), {0, 1, 2}},
        {"a count that is no number", QByteArray(three).replace("Players=3", "Players=three"), {0, 1, 2}},
        {"the second player's name missing", QByteArray(three).replace("Player2Name=", "Player2Nome="), {0, 2}},
        {"an unknown colour for the third", QByteArray(three).replace("Player3Colour=Green", "Player3Colour=Mauve"), {0, 1}},
        {"two computers", QByteArray(three).replace("Player1Computer=No", "Player1Computer=Weak")
                              .replace("Player2Computer=No", "Player2Computer=Strong"), {0, 2}},
        {"one seat left", QByteArray(three).replace("Player2Name=", "Player2Nome=").replace("Player3Picture=", "Player3Pic="), {0}}};
    for (const auto& [name, text, kept] : files) {
        SCOPED_TRACE(name);
        ArenaHarness t;
        t.WriteSettings(text);
        t.Open();
        std::vector<Player> seats;
        for (const int k : kept) seats.push_back(all[static_cast<size_t>(k)]);
        if (QByteArray(name) == "two computers") seats[0].Computer = ComputerStrength::Weak;
        const Players expected = seats.empty() ? Players() : *Players::Make(seats);
        EXPECT_EQ(PlayersRoom::Of(&t.A())->Table(), expected);
        EXPECT_EQ(PlayersRoom::Of(&t.A())->StripShown(), expected.Count() > 1);
        t.A().close();
        const QByteArray file = t.ReadSettingsFile();
        if (seats.empty()) {
            EXPECT_FALSE(file.contains("Player")) << "one player wrote the players' keys";
            continue;
        }
        // The lines in any order: a key that was lost is written anew after the others.
        QStringList players, written;
        for (const auto& [key, value] : PlayersSettings(expected)) players << key + u'=' + value;
        for (const QByteArray& line : file.split('\n'))
            if (QRegularExpression(QStringLiteral("^Player(s|[1-4](Name|Colour|Picture|Computer))=")).match(QString::fromLatin1(line)).hasMatch())
                written << QString::fromLatin1(line).trimmed();
        players.sort();
        written.sort();
        EXPECT_EQ(written.join(u'|').toStdString(), players.join(u'|').toStdString()) << "the file holds other players' keys than the table's";
    }
}

// The real pause before a pair is judged, as the desktop makes it, in a game against the computer:
// input that comes during it goes through the window as the window system delivers it.
class PlayersRealPause : public PlayersWindow {
public:
    void OpenWithTheRealPause(const Players& players, int speed) {
        h.WriteSettings(FileOf(players));
        InstallAccessibleControls();
        ArenaSeams seams = DesktopSeams(h.Sound, h.SettingsPath());
        seams.ScreenSize = [] { return QSize(1280, 1024); };
        seams.Closed = [this] { ++h.Closes; };
        seams.Pause = [this, real = seams.Pause](int ms) {
            h.Pauses.push_back(ms);
            // Posted now, so that the pause's own event loop delivers it.
            if (DuringPause) QMetaObject::invokeMethod(qApp, DuringPause, Qt::QueuedConnection);
            real(ms);
        };
        h.Arena = std::make_unique<frmArena>(std::move(seams));
        h.A().ThisGame.Speed = static_cast<int16_t>(speed);
        AttachRooms(*h.Arena);
        h.Arena->show();
        h.Arena->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(h.Arena.get()));
    }
    QWindow* Window() const { return h.A().windowHandle(); }
    ImageControl* TileAt(int tile) const { return h.Tile(tile); }
    QPoint At(int tile) const { return h.Tile(tile)->mapTo(&h.A(), QPoint(10, 10)); }
    void ClickThroughTheWindow(int tile) const { QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, At(tile)); }
    std::vector<int> FaceUp() const {
        std::vector<int> up;
        for (int i = 0; i < h.TileCount(); ++i)
            if (h.B().State(i) == TileState::FaceUp) up.push_back(i);
        return up;
    }
    std::function<void()> DuringPause;
};

// The ways Maya presses two tiles while the computer's pair waits to be judged.
struct PressRow {
    const char* Name;
    std::function<void(PlayersRealPause&, int, int)> Press;
};
const PressRow PressRows[] = {
    {"clicks and Space through the window",
     [](PlayersRealPause& t, int a, int b) {
         t.ClickThroughTheWindow(a);
         t.ClickThroughTheWindow(b);
         QTest::keyClick(t.Window(), Qt::Key_Space);
     }},
    {"a screen reader's presses",
     [](PlayersRealPause& t, int a, int b) {
         for (const int tile : {a, b})
             QAccessible::queryAccessibleInterface(t.TileAt(tile))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
     }},
};

void PrintTo(const PressRow& row, std::ostream* os) { *os << row.Name; }

class ComputersPause : public PlayersRealPause, public ::testing::WithParamInterface<PressRow> {};

// When the computer has missed it is Maya's turn, on a board with nothing of hers turned: what
// she did in its turn is dropped, not played for her afterwards. Her own click then turns a tile.
TEST_P(ComputersPause, PressesDuringItAreDroppedNotPlayedInTheNextTurn) {
    OpenWithTheRealPause(AgainstTheComputer(true), 120);
    ASSERT_TRUE(Room().ComputersTurn());
    QSignalSpy turned(&h.A(), &frmArena::Turned);
    bool missed = false;
    int c = -1;
    DuringPause = [&] {
        if (!Room().ComputersTurn()) return;
        const std::vector<int> up = FaceUp();
        ASSERT_EQ(up.size(), 2u) << "the computer's pair is not face up during its pause";
        const auto [first, second] = OpenPair(true);
        c = first;
        GetParam().Press(*this, first, second);
        missed = h.A().ThisGame.Tiles.Item(up[0] + 1)->MatchKey != h.A().ThisGame.Tiles.Item(up[1] + 1)->MatchKey;
        turned.clear();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return (missed && !Room().ComputersTurn()) || Over(); }, 30000))
        << "the computer's turn never ended";
    ASSERT_FALSE(Over()) << "the computer cleared the whole board without a miss";
    DuringPause = nullptr;
    QTest::qWait(100); // long enough for anything that waited behind the pause to be played
    EXPECT_EQ(Room().ThisTurns().Current(), 1) << "the computer's miss did not pass the turn";
    EXPECT_TRUE(turned.isEmpty()) << "a press made during the computer's pause turned a tile in Maya's turn";
    EXPECT_TRUE(FaceUp().empty()) << "a tile is face up as Maya's turn begins";
    EXPECT_EQ(h.B().Play().lngFirstPick, -1) << "Maya's turn begins with a first pick made";
    ClickThroughTheWindow(c);
    EXPECT_EQ(turned.size(), 1) << "Maya's own click did not turn a tile";
    EXPECT_EQ(h.B().State(c), TileState::FaceUp);
}

INSTANTIATE_TEST_SUITE_P(Players, ComputersPause, ::testing::ValuesIn(PressRows),
                         [](const ::testing::TestParamInfo<PressRow>& info) {
                             std::string name;
                             for (const char* ch = info.param.Name; *ch; ++ch)
                                 if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                             return name;
                         });

// In Maya's own pause her clicks still wait and are played for her after it: her match keeps the
// turn, and the pair she clicked meanwhile is cleared too.
TEST_F(PlayersRealPause, ClicksDuringAHumansPauseStillWaitAndArePlayedAfterIt) {
    OpenWithTheRealPause(AgainstTheComputer(false), 120);
    ASSERT_FALSE(Room().ComputersTurn());
    const auto [a, b] = OpenPair(true);
    std::pair<int, int> next{-1, -1};
    DuringPause = [&] {
        next = OpenPair(true);
        ClickThroughTheWindow(next.first);
        ClickThroughTheWindow(next.second);
    };
    ClickThroughTheWindow(a);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, At(b));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, At(b)); // the pause
    DuringPause = nullptr;
    ASSERT_GE(next.first, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.B().State(next.second) == TileState::Cleared; }, 10000))
        << "the pair clicked during Maya's pause was not played for her";
    EXPECT_EQ(Room().ThisTurns().Pairs(0), 2);
    EXPECT_EQ(Room().ThisTurns().Current(), 0);
}

// Quit Playing by its shortcut during the computer's slowest pause, behind a click that is
// dropped: the window closes at once.
TEST_F(PlayersRealPause, QuitPlayingDuringTheComputersPauseClosesTheWindowAtOnce) {
    OpenWithTheRealPause(AgainstTheComputer(true), 1900);
    qint64 asked = -1;
    QElapsedTimer timer;
    DuringPause = [&] {
        const auto [c, d] = OpenPair(true);
        (void)d;
        ClickThroughTheWindow(c);
        timer.start();
        QTest::keyClick(Window(), Qt::Key_Q, Qt::ControlModifier);
        asked = 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.Closes > 0; }, 15000)) << "the window did not close";
    ASSERT_EQ(asked, 0) << "Quit Playing was not pressed during the computer's pause";
    EXPECT_LT(timer.elapsed(), 1500) << "the computer's pause went on after Quit Playing";
    EXPECT_FALSE(h.A().isVisible());
}

} // namespace
