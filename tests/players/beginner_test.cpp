// Who begins each game at a table of players: the strip says so, and each new deal, however it is
// asked for, is begun by the player after the one who began the last.
#include "tests/common/arena_harness.h"

#include "model/playerssettings.h"
#include "players/playersroom.h"
#include "players/playersstrip.h"
#include "arena/controls/shapecontrol.h"
#include "arena/controls/twips.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray TableFile(const Players& players) {
    QByteArray text = "[Game Settings]\r\nImage=4\r\nLevel=1\r\n";
    for (const auto& [key, value] : PlayersSettings(players)) text += (key + QLatin1Char('=') + value).toUtf8() + "\r\n";
    return text;
}

// Maya, the computer and Tom, in that order at the table.
Players MayaPearTom() {
    std::vector<Player> list{Players::DefaultPlayer(0), Players::DefaultComputer(), Players::DefaultPlayer(2)};
    list[0].Name = QStringLiteral("Maya");
    list[2].Name = QStringLiteral("Tom");
    return *Players::Make(list);
}

TEST(PlayersBeginning, TheStripSaysWhoBeginsAndEachNewGameIsBegunByTheNextPlayer) {
    ArenaHarness h;
    h.WriteSettings(TableFile(MayaPearTom()));
    h.Open();
    h.A().ThisGame.Speed = 300;
    PlayersRoom& room = *PlayersRoom::Of(&h.A());
    const auto begins = [&] { return room.Strip()->BeginnerText(); };
    EXPECT_EQ(begins(), QStringLiteral("Maya begins")) << "the first game";
    EXPECT_TRUE(h.Find<QLabel>(QStringLiteral("lblBegins"))->isVisible()) << "who begins is not shown";

    // Maya misses: the computer plays, and a new game is asked for during its turn.
    const auto pairs = h.Pairs();
    h.ClickTile(pairs[0].first);
    h.ClickTile(pairs[1].first);
    ASSERT_TRUE(room.ComputersTurn());
    EXPECT_EQ(begins(), QStringLiteral("Maya begins")) << "the beginner changed with the turn";

    const std::vector<std::pair<const char*, std::function<void()>>> deals{
        {"New Game in the computer's turn", [&] { h.A().MenuItem(1)->trigger(); }},
        {"New Game", [&] { h.A().MenuItem(1)->trigger(); }},
        {"a new level", [&] { h.A().MenuItem(22)->trigger(); }},
        {"the same level again", [&] { h.A().MenuItem(22)->trigger(); }},
        {"New Game once more", [&] { h.A().MenuItem(1)->trigger(); }}};
    const char* expected[] = {"Pear begins", "Tom begins", "Maya begins", "Pear begins", "Tom begins"};
    const int starters[] = {1, 2, 0, 1, 2};
    for (size_t k = 0; k < deals.size(); ++k) {
        SCOPED_TRACE(deals[k].first);
        deals[k].second();
        QTest::qWait(10);
        EXPECT_EQ(room.ThisTurns().Current(), starters[k]) << "the deal was not begun by the player after the last beginner";
        EXPECT_EQ(begins(), QLatin1String(expected[k]));
        const QString spoken = h.Find<QLabel>(QStringLiteral("lblBegins"))->accessibleName();
        EXPECT_TRUE(spoken.startsWith(QLatin1String(expected[k]))) << spoken.toStdString();
    }
}

TEST(PlayersBeginning, OnePlayerIsNotToldThatTheyBegin) {
    ArenaHarness h;
    h.Open();
    PlayersRoom& room = *PlayersRoom::Of(&h.A());
    EXPECT_FALSE(room.StripShown());
    EXPECT_EQ(h.Find<QLabel>(QStringLiteral("lblBegins")), nullptr);
}

} // namespace

namespace {

// Whether the small token of that place in the strip's row is ringed in that colour.
bool Ringed(ArenaHarness& h, int place, QRgb colour) {
    const QLabel* token = h.Find<QLabel>(QStringLiteral("lblToken%1").arg(place + 1));
    const QImage drawn = token->pixmap().toImage();
    return !drawn.isNull() && drawn.pixel(0, drawn.height() / 2) == colour;
}

QRgb Rgb(const char* colour) { return TokenColourNamed(QLatin1String(colour))->Rgb; }

// The board's frame, when a player's colour shows around the tiles.
std::optional<QRgb> FrameOf(ArenaHarness& h) {
    const auto* frame = h.Find<ShapeControl>(QStringLiteral("shpBoardFrame"));
    if (!frame || !frame->isVisible()) return std::nullopt;
    return ColourFromBgr(frame->BackColor()).rgb();
}

TEST(PlayersBeginning, TheCurrentPlayerIsRingedInTheRowAndTheBoardsFrameTakesTheirColour) {
    ArenaHarness h;
    std::vector<Player> two{Players::DefaultPlayer(0), Players::DefaultPlayer(1)};
    h.WriteSettings(TableFile(*Players::Make(two)));
    h.Open();
    EXPECT_TRUE(Ringed(h, 0, Rgb("Blue"))) << "the first player is not ringed in blue";
    EXPECT_FALSE(Ringed(h, 1, Rgb("Red"))) << "the second player is ringed out of turn";
    EXPECT_EQ(FrameOf(h), Rgb("Blue")) << "the board's frame is not the first player's colour";
    const auto pairs = h.Pairs();
    h.ClickTile(pairs[0].first);
    h.ClickTile(pairs[1].first);
    EXPECT_FALSE(Ringed(h, 0, Rgb("Blue"))) << "the first player is still ringed after the turn passed";
    EXPECT_TRUE(Ringed(h, 1, Rgb("Red")));
    EXPECT_EQ(FrameOf(h), Rgb("Red")) << "the board's frame did not follow the turn";
    // The frame stands around the tiles, behind them.
    const auto* frame = h.Find<ShapeControl>(QStringLiteral("shpBoardFrame"));
    for (int i = 0; i < h.TileCount(); ++i) EXPECT_TRUE(frame->geometry().contains(h.Tile(i)->geometry())) << "tile " << i;
    h.PlayToTheEnd();
    EXPECT_EQ(FrameOf(h), std::nullopt) << "the board's frame stays coloured after the game";
    // One player alone plays on the board as it always was.
    PlayersRoom::Of(&h.A())->SetPlayers(Players());
    EXPECT_EQ(FrameOf(h), std::nullopt) << "a board's frame for one player";
}

} // namespace
