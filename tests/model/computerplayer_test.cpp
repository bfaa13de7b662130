// The computer at the table: what it remembers at each strength, the tiles it turns, and that its
// choices depend on nothing but the faces it has been shown.
#include "tests/model/playtable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::vector<int32_t> SideBySide{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};

std::unique_ptr<RandomSource> Always(double draw) {
    return MakeFixedRandomSource([draw] { return draw; });
}

// The computer's chance, seeded as the tests seed a deck.
std::unique_ptr<RandomSource> Seeded(uint32_t seed) {
    return SeededDeck(seed + 0x9e37u);
}

const char* NameOf(ComputerStrength s) {
    return StrengthOf(s).Name;
}

struct Memory {
    ComputerStrength Strength;
    double Draw; // what every draw of its chance gives
    bool Remembers;
};

TEST(ComputerPlayer, EachStrengthKeepsASeenPairOnlyWithItsChanceAndThenTurnsIt) {
    const std::vector<Memory> table{
        {ComputerStrength::Weak, 0.1, true},   {ComputerStrength::Medium, 0.1, true},
        {ComputerStrength::Strong, 0.1, true}, {ComputerStrength::Weak, 0.4, false},
        {ComputerStrength::Medium, 0.4, true}, {ComputerStrength::Strong, 0.4, true},
        {ComputerStrength::Weak, 0.8, false},  {ComputerStrength::Medium, 0.8, false},
        {ComputerStrength::Strong, 0.8, true}, {ComputerStrength::Strong, 0.9999, true},
    };
    for (const Memory& m : table) {
        SCOPED_TRACE(std::string(NameOf(m.Strength)) + " with every draw " + std::to_string(m.Draw));
        PlayTable t(PicturesInOrder(SideBySide), 2);
        ComputerPlayer pear(m.Strength, Always(m.Draw));
        t.Watchers.push_back(&pear);
        // The other player misses twice and shows both tiles of key 1 (tiles 0 and 6).
        ASSERT_EQ(t.PlayPair(0, 1).Outcome, JudgeOutcome::Mismatch);
        ASSERT_EQ(t.PlayPair(6, 2).Outcome, JudgeOutcome::Mismatch);
        for (const int32_t seen : {0, 1, 2, 6})
            EXPECT_EQ(pear.Remembers(seen), m.Remembers) << "tile " << seen;
        for (const int32_t unseen : {3, 4, 5, 7, 8, 9, 10, 11})
            EXPECT_FALSE(pear.Remembers(unseen));

        const int32_t first = pear.Choose(TableOf(t.B));
        t.Press(first);
        const int32_t second = pear.Choose(TableOf(t.B));
        if (m.Remembers) {
            EXPECT_TRUE(first == 0 || first == 6) << "it turns the pair it knows, not " << first;
            EXPECT_EQ(second, 6 - first);
        } else {
            EXPECT_EQ(t.B.State(second), TileState::FaceDown);
            EXPECT_NE(second, first);
        }
    }
}

TEST(ComputerPlayer, ItTurnsTheMateOfItsFirstPickWhenItRemembersItAndElseATileItHasNotSeen) {
    PlayTable t(PicturesInOrder(SideBySide), 2);
    ComputerPlayer pear(ComputerStrength::Strong, Always(0.0));
    t.Watchers.push_back(&pear);
    t.PlayPair(7, 8); // keys 2 and 3 seen
    // With no pair known it turns the lowest tile it has not seen, here tile 0 (key 1)...
    EXPECT_EQ(pear.Choose(TableOf(t.B)), 0);
    t.Press(0);
    // ...and, knowing no mate for it, another tile it has not seen rather than 7 or 8.
    EXPECT_EQ(pear.Choose(TableOf(t.B)), 1);
    t.Press(1); // key 2: a miss, now both tiles of key 2 are known
    EXPECT_EQ(pear.Choose(TableOf(t.B)), 1);
    t.Press(1);
    EXPECT_EQ(pear.Choose(TableOf(t.B)), 7) << "the mate of tile 1";
    EXPECT_EQ(t.Press(7).Outcome, JudgeOutcome::Match);
    // The mate of a first pick it has seen is turned at once, and a cleared pair is forgotten.
    t.Press(2); // key 3, whose mate 8 it remembers
    EXPECT_EQ(pear.Choose(TableOf(t.B)), 8);
    EXPECT_FALSE(pear.Remembers(1));
    EXPECT_FALSE(pear.Remembers(7));
}

TEST(ComputerPlayer, WithoutASourceOfChanceItDrawsFromTheClock) {
    PlayTable t(PicturesInOrder(SideBySide), 1);
    ComputerPlayer pear(ComputerStrength::Weak, nullptr);
    t.Watchers.push_back(&pear);
    for (int turn = 0; turn < 500 && !t.T.Over(); ++turn) t.ComputerTurn(pear);
    EXPECT_TRUE(t.T.Over());
}

TEST(ComputerPlayer, WithNoTileFaceDownItHasNothingToTurn) {
    ComputerPlayer pear(ComputerStrength::Strong, Always(0.5));
    EXPECT_EQ(pear.Choose({}), -1);
    EXPECT_EQ(pear.Choose({TileState::Cleared, TileState::FaceUp, TileState::Cleared}), -1);
}

// A computer plays whole games alone on seeded decks; the turns it needs, and how often it turned
// a tile face up that it had seen face up before.
struct Record {
    double MeanTurns = 0;
    int MostShown = 0;
};

Record PlayAlone(ComputerStrength strength, int games) {
    Record r;
    int turns = 0;
    for (int g = 0; g < games; ++g) {
        PlayTable t(SeededDeck(static_cast<uint32_t>(100 + g)), 1);
        ComputerPlayer pear(strength, Seeded(static_cast<uint32_t>(7 * g + 1)));
        t.Watchers.push_back(&pear);
        for (int turn = 0; !t.T.Over(); ++turn, ++turns) {
            if (turn > 500) {
                ADD_FAILURE() << NameOf(strength) << " never ended game " << g;
                return r;
            }
            for (int pick = 0; pick < 2; ++pick) {
                const int32_t i = pear.Choose(TableOf(t.B));
                if (t.B.State(i) != TileState::FaceDown) {
                    ADD_FAILURE() << NameOf(strength) << " chose tile " << i << ", which is not face down";
                    return r;
                }
                t.Press(i);
            }
        }
        for (const auto& [tile, shown] : t.Shown)
            r.MostShown = std::max(r.MostShown, shown);
    }
    r.MeanTurns = static_cast<double>(turns) / games;
    return r;
}

TEST(ComputerPlayer, AStrongerComputerClearsTheBoardInFewerTurnsAndAStrongOneNeverTurnsATileThreeTimes) {
    const Record weak = PlayAlone(ComputerStrength::Weak, 200);
    const Record medium = PlayAlone(ComputerStrength::Medium, 200);
    const Record strong = PlayAlone(ComputerStrength::Strong, 200);
    EXPECT_GT(weak.MeanTurns, medium.MeanTurns + 1.0);
    EXPECT_GT(medium.MeanTurns, strong.MeanTurns + 1.0);
    // Remembering everything, it turns a seen tile again only to clear it.
    EXPECT_EQ(strong.MostShown, 2);
    EXPECT_GT(weak.MostShown, 2);
    // Six pairs take at least six turns; one who forgets most needs many more.
    EXPECT_GE(strong.MeanTurns, 6.0);
    EXPECT_GT(weak.MeanTurns, 12.0);
}

// The tiles a strong computer turns playing alone, until the game ends.
std::vector<int32_t> Reveals(const std::vector<int32_t>& keys, uint32_t seed) {
    PlayTable t(PicturesInOrder(keys), 1);
    ComputerPlayer pear(ComputerStrength::Strong, Seeded(seed));
    t.Watchers.push_back(&pear);
    std::vector<int32_t> turned;
    while (!t.T.Over() && turned.size() < 400) {
        const int32_t i = pear.Choose(TableOf(t.B));
        turned.push_back(i);
        t.Press(i);
    }
    return turned;
}

TEST(ComputerPlayer, ItNeverUsesTheFaceOfATileItHasNotSeen) {
    // The same game on a deck where two tiles trade faces: until the computer first turns one of
    // them, everything it has been shown is the same, so each tile it turns must be the same.
    // Reading a face-down face would find the changed pairs sooner on one deck than on the other.
    struct Swap {
        int32_t A, B;
    };
    const std::vector<Swap> swaps{{6, 7}, {0, 11}, {3, 9}, {5, 10}};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<int32_t> plain = Reveals(SideBySide, seed);
        for (const Swap& s : swaps) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", tiles " + std::to_string(s.A) + " and " +
                         std::to_string(s.B) + " trade faces");
            std::vector<int32_t> keys = SideBySide;
            std::swap(keys[static_cast<size_t>(s.A)], keys[static_cast<size_t>(s.B)]);
            const std::vector<int32_t> traded = Reveals(keys, seed);
            size_t same = 0;
            while (same < plain.size() && plain[same] != s.A && plain[same] != s.B)
                ++same;
            ASSERT_GE(traded.size(), same + 1);
            EXPECT_EQ(std::vector<int32_t>(traded.begin(), traded.begin() + static_cast<long>(same + 1)),
                      std::vector<int32_t>(plain.begin(), plain.begin() + static_cast<long>(same + 1)));
        }
    }
}

TEST(ComputerPlayer, OnAFreshDeckItsFirstTurnMatchesNoMoreOftenThanLuckAllows) {
    // Its second pick is one of eleven tiles it has not seen: about one game in eleven.
    int matches = 0;
    for (uint32_t g = 0; g < 330; ++g) {
        PlayTable t(SeededDeck(1000 + g), 2);
        ComputerPlayer pear(ComputerStrength::Strong, Seeded(g));
        t.Watchers.push_back(&pear);
        matches += t.ComputerTurn(pear).Outcome == JudgeOutcome::Match;
    }
    EXPECT_GT(matches, 10);
    EXPECT_LT(matches, 60);
}

TEST(ComputerPlayer, AtATableOfTwoToFourAStrongComputerWinsMostGamesAgainstPlayersWhoGuess) {
    struct Seating {
        int Players;
        int ComputerSeat;
    };
    for (const Seating& seats : {Seating{2, 1}, Seating{3, 0}, Seating{4, 3}}) {
        SCOPED_TRACE(std::to_string(seats.Players) + " players, the computer in seat " +
                     std::to_string(seats.ComputerSeat + 1));
        int won = 0;
        for (uint32_t g = 0; g < 40; ++g) {
            PlayTable t(SeededDeck(500 + g), seats.Players);
            ComputerPlayer pear(ComputerStrength::Strong, Seeded(g));
            t.Watchers.push_back(&pear);
            auto guesses = SeededDeck(900 + g); // the others turn any two tiles face down
            const auto guess = [&] {
                const std::vector<int32_t> down = t.FaceDown();
                return down[std::min(down.size() - 1, static_cast<size_t>(guesses->Next() * down.size()))];
            };
            for (int turn = 0; !t.T.Over() && turn < 500; ++turn) {
                if (t.T.Current() == seats.ComputerSeat) {
                    t.ComputerTurn(pear);
                } else {
                    t.Press(guess());
                    t.Press(guess());
                }
            }
            ASSERT_TRUE(t.T.Over()) << "game " << g << " never ended";
            int pairs = 0;
            for (int p = 0; p < seats.Players; ++p)
                pairs += t.T.Pairs(p);
            EXPECT_EQ(pairs, 6) << "every pair counts for the player who cleared it";
            const std::vector<int> winners = t.T.Winners();
            won += std::ranges::find(winners, seats.ComputerSeat) != winners.end();
        }
        EXPECT_GT(won, 28) << "of 40 games";
    }
}

TEST(ComputerPlayer, ANewDealForgetsTheLastOne) {
    PlayTable t(PicturesInOrder(SideBySide), 2);
    ComputerPlayer pear(ComputerStrength::Strong, Always(0.0));
    t.Watchers.push_back(&pear);
    t.PlayPair(0, 1);
    ASSERT_TRUE(pear.Remembers(0));
    t.G.Tiles.UseRandomSource(PicturesInOrder(SideBySide));
    t.NewGame();
    EXPECT_FALSE(pear.Remembers(0));
    EXPECT_FALSE(pear.Remembers(1));
}

} // namespace
