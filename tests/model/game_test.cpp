// The game's stored choices and its two fixed tile pictures.
#include "assets/catalogue.h"
#include "model/game.h"

#include <gtest/gtest.h>

namespace {

TEST(GameState, ANewGameHoldsZerosAndFalse) {
    const Game game;
    EXPECT_EQ(game.Image, 0);
    EXPECT_EQ(game.Strategy, 0);
    EXPECT_EQ(game.Level, 0);
    EXPECT_EQ(game.Speed, 0);
    EXPECT_FALSE(game.ShowScore);
    EXPECT_FALSE(game.Sound);
    EXPECT_EQ(game.Status, 0);
    EXPECT_EQ(game.Tiles.DealtCount(), 0);
}

TEST(GameState, ChoicesFromADamagedSettingsFileAreKeptAsTheyCame) {
    Game game;
    game.Image = 9;
    game.Strategy = -4;
    game.Level = 32767;
    game.Speed = -32768;
    game.Status = 7;
    EXPECT_EQ(game.Image, 9);
    EXPECT_EQ(game.Strategy, -4);
    EXPECT_EQ(game.Level, 32767);
    EXPECT_EQ(game.Speed, -32768);
    EXPECT_EQ(game.Status, 7);
}

TEST(GamePictures, AFaceDownTileLooksTheSameEveryTime) {
    const Game game;
    const QImage first = game.PictureInPlay();
    const QImage second = game.PictureInPlay();
    EXPECT_EQ(first, second);
    // Whether the bitmap exists is the catalogue's own concern; the game must show that bitmap.
    EXPECT_EQ(first, LoadAssetPicture(QStringLiteral("InPlay")));
}

TEST(GamePictures, AClearedTileShowsNothing) {
    const Game game;
    EXPECT_TRUE(game.PictureMatched().isNull());
}

} // namespace
