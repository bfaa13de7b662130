// Turns over whole games on a scripted deck: a match keeps the turn and counts a pair, a miss
// passes the turn, the last pair ends the game and the most pairs win, a tie shared.
#include "tests/model/playtable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tiles 0 to 5 hold keys 1 to 6 and tiles 6 to 11 their mates: tile i pairs with tile i + 6.
const std::vector<int32_t> SideBySide{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};

struct WholeGame {
    const char* What;
    int Players;
    std::string Script;    // M: the player clears the next pair, x: the player misses
    std::string TurnAfter; // whose turn it is after each step, by place from 0
    std::vector<int> Pairs;
    std::vector<int> Winners;
};

TEST(Turns, WholeGamesKeepTheTurnOnAMatchAndPassItOnAMiss) {
    const std::vector<WholeGame> games{
        {"two players who end level", 2, "MxMxxMMxMM", "0110111000", {3, 3}, {0, 1}},
        {"three players, the second wins", 3, "xxxMxMMMxMM", "12001111222", {1, 3, 2}, {1}},
        {"four players, two share the win", 4, "MxMxMMxMM", "011222333", {1, 1, 2, 2}, {2, 3}},
        {"four players, a round of misses, then one clears the board",
         4,
         "xxxxxMMMMMM",
         "12301111111",
         {0, 6, 0, 0},
         {1}},
        {"one player, whose turn never passes", 1, "xMxMMMxMM", "000000000", {6}, {0}},
    };
    for (const WholeGame& game : games) {
        SCOPED_TRACE(game.What);
        PlayTable t(PicturesInOrder(SideBySide), game.Players);
        int nextPair = 0;
        for (size_t step = 0; step < game.Script.size(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step + 1));
            ASSERT_FALSE(t.T.Over());
            const int before = t.T.Current();
            const bool match = game.Script[step] == 'M';
            // A miss turns the first two tiles still down, which never pair (their keys follow
            // each other) until only one pair is left.
            const std::vector<int32_t> down = t.FaceDown();
            t.B.RevealTile(match ? nextPair : down[0]);
            EXPECT_FALSE(t.T.Follow(t.B.JudgePair())) << "a first pick never passes the turn";
            t.B.RevealTile(match ? nextPair + 6 : down[1]);
            const PairJudgement j = t.B.JudgePair();
            ASSERT_EQ(j.Outcome == JudgeOutcome::Mismatch, !match);
            const bool passed = t.T.Follow(j);
            if (match) ++nextPair;
            EXPECT_EQ(t.T.Current(), game.TurnAfter[step] - '0');
            EXPECT_EQ(passed, t.T.Current() != before) << "it says the turn passed exactly when it did";
        }
        EXPECT_TRUE(t.T.Over()) << "the last pair ends the game";
        std::vector<int> pairs;
        for (int p = 0; p < t.T.PlayerCount(); ++p)
            pairs.push_back(t.T.Pairs(p));
        EXPECT_EQ(pairs, game.Pairs);
        EXPECT_EQ(t.T.Winners(), game.Winners);
    }
}

// Each player's tiles turned are the tiles of their own turns, so that a player's tiles per pair
// is theirs and not the whole table's; together they are the board's count.
struct TilesOfAGame {
    const char* What;
    int Players;
    std::string Script;    // as above: M clears the next pair, x misses
    std::vector<int> Tiles; // each player's tiles turned at the end, by place
};

TEST(Turns, EachPlayerCountsTheTilesOfTheirOwnTurns) {
    const std::vector<TilesOfAGame> games{
        {"two players who end level", 2, "MxMxxMMxMM", {10, 10}},
        {"four players, the first turns tiles but clears no pair", 4, "xxxxxMMMMMM", {4, 14, 2, 2}},
        {"three players, the first clears the board and the others never play", 3, "MMMMMM", {12, 0, 0}},
        {"one player, every tile hers", 1, "xMxMMMxMM", {18}},
    };
    for (const TilesOfAGame& game : games) {
        SCOPED_TRACE(game.What);
        PlayTable t(PicturesInOrder(SideBySide), game.Players);
        int nextPair = 0;
        for (const char step : game.Script) {
            const bool match = step == 'M';
            const std::vector<int32_t> down = t.FaceDown();
            t.PlayPair(match ? nextPair : down[0], match ? nextPair + 6 : down[1]);
            if (match) ++nextPair;
        }
        ASSERT_TRUE(t.T.Over());
        std::vector<int> tiles;
        int64_t sum = 0;
        for (int p = 0; p < t.T.PlayerCount(); ++p) {
            tiles.push_back(t.T.TilesTurned(p));
            sum += t.T.TilesTurned(p);
        }
        EXPECT_EQ(tiles, game.Tiles);
        EXPECT_EQ(sum, t.B.Play().intClicks) << "the players' tiles do not add up to the game's";
    }
}

TEST(Turns, APairJudgedByTheNextPressIsCountedForThePlayerWhoTurnedIt) {
    // A release with a modifier held leaves the pair face up; the next player's press judges it.
    PlayTable t(PicturesInOrder(SideBySide), 2);
    t.Press(0);
    t.B.RevealTile(1);
    const Reveal r = t.B.RevealTile(2);
    ASSERT_EQ(r.Pending.Outcome, JudgeOutcome::Mismatch);
    t.T.Follow(r);
    t.T.Follow(t.B.JudgePair());
    EXPECT_EQ(t.T.TilesTurned(0), 2);
    t.Press(3); // the second player's pair, tiles 2 and 3
    EXPECT_EQ(t.T.TilesTurned(0), 2);
    EXPECT_EQ(t.T.TilesTurned(1), 2);
}

TEST(Turns, ANewGameCountsEveryPlayersTilesAgain) {
    PlayTable t(PicturesInOrder(SideBySide), 2);
    t.PlayPair(0, 1);
    t.PlayPair(2, 8);
    ASSERT_EQ(t.T.TilesTurned(0), 2);
    ASSERT_EQ(t.T.TilesTurned(1), 2);
    t.G.Tiles.UseRandomSource(PicturesInOrder(SideBySide));
    t.NewGame();
    EXPECT_EQ(t.T.TilesTurned(0), 0);
    EXPECT_EQ(t.T.TilesTurned(1), 0);
}

TEST(Turns, AfterTheLastPairNothingMoreIsCountedOrPassed) {
    PlayTable t(PicturesInOrder(SideBySide), 2);
    for (int32_t i = 0; i < 6; ++i)
        t.PlayPair(i, i + 6);
    ASSERT_TRUE(t.T.Over());
    EXPECT_FALSE(t.T.Follow(PairJudgement{JudgeOutcome::Mismatch, 0, 1}));
    EXPECT_FALSE(t.T.Follow(PairJudgement{JudgeOutcome::Match, 0, 6}));
    EXPECT_EQ(t.T.Current(), 0);
    EXPECT_EQ(t.T.Pairs(0), 6);
    EXPECT_EQ(t.T.Pairs(1), 0);
}

TEST(Turns, APairJudgedOnlyByTheNextPressStillPassesTheTurn) {
    // A release with a modifier held leaves the pair face up; the next press judges it first.
    PlayTable t(PicturesInOrder(SideBySide), 2);
    t.Press(0);
    EXPECT_NE(t.B.RevealTile(1).Face, nullptr);
    EXPECT_EQ(t.T.Current(), 0);
    const Reveal r = t.B.RevealTile(2);
    ASSERT_EQ(r.Pending.Outcome, JudgeOutcome::Mismatch);
    EXPECT_TRUE(t.T.Follow(r));
    EXPECT_EQ(t.T.Current(), 1);
}

TEST(Turns, EachNewGameStartsAgainWithTheNextPlayerFirst) {
    PlayTable t(PicturesInOrder(SideBySide), 3);
    t.PlayPair(0, 1); // a miss: the second player's turn
    t.PlayPair(0, 6);
    ASSERT_EQ(t.T.Pairs(1), 1);
    for (const int starter : {1, 2, 0, 1}) {
        SCOPED_TRACE("starter " + std::to_string(starter));
        t.G.Tiles.UseRandomSource(PicturesInOrder(SideBySide));
        t.NewGame();
        EXPECT_EQ(t.T.Current(), starter);
        EXPECT_FALSE(t.T.Over());
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(t.T.Pairs(p), 0);
    }
}

} // namespace
