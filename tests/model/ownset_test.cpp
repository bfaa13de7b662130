// The deal of a set a player made: the level's pairs drawn at random, dealt by the strategy, and
// a level or strategy the set cannot fill refused with what it lacks.
#include "model/codes.h"
#include "model/ownset.h"
#include "tests/common/decks.h"
#include "tests/common/testname.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

namespace {

// Both text fields get the word. The picture cards made in MakeSet leave the second one empty.
OwnCard Word(const QString& w) { return {OwnCardKind::Word, w, w}; }

// pairs pairs; every one with an odd index has two cards when mixed, all of them when typed.
OwnSet MakeSet(int pairs, bool typed, bool mixed = false) {
    OwnSet s;
    // The name is fixed because the refusals expected in the ShortCase table quote it.
    s.Name = QStringLiteral("Our words");
    for (int i = 0; i < pairs; ++i) {
        OwnPair p;
        p.Cards.push_back(Word(QStringLiteral("w%1").arg(i)));
        // mixed counts only when typed is set: MakeSet(60, true, true) gives pairs 1, 3, 5 and so
        // on a second card, 30 of the 60, while MakeSet(60, false, true) gives none. The second
        // card is a picture, so the two cards of a pair also differ in kind.
        if (typed && (!mixed || i % 2 == 1)) p.Cards.push_back({OwnCardKind::Picture, QStringLiteral("p%1").arg(i), QString()});
        s.Pairs.push_back(p);
    }
    return s;
}

// what serves as the failure text and, through TestName, as the name of the test. Names within a
// suite must differ, so each row needs its own.
struct DealCase {
    const char* what;
    int16_t level;
    MatchStrategy strategy;
    bool mixed;
    size_t pairs;
};

// GoogleTest finds this overload by the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.what; }

class OwnDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(OwnDeal, DealsTheLevelsPairsEachTwiceWithTheCardsTheStrategyAsks) {
    const DealCase& c = GetParam();
    // Sixty pairs are far more than the ten that level three deals, so the draw has a real choice
    // and a repeated pair would show.
    const OwnSet set = MakeSet(60, true, c.mixed);
    auto rnd = SeededDeck(7);
    const std::vector<OwnTile> tiles = DealOwnSet(set, c.level, Code(c.strategy), *rnd);
    ASSERT_EQ(tiles.size(), 2 * c.pairs) << "a board with holes";

    // A multiset keeps both copies of a card dealt twice, so {0, 0} stays apart from a lone 0; a
    // plain set would merge them.
    std::map<int32_t, std::multiset<int32_t>> cardsOfPair;
    for (const OwnTile& t : tiles) {
        // The two range checks are ASSERTs because the pair number is used below as an index into
        // set.Pairs.
        ASSERT_GE(t.Pair, 0);
        ASSERT_LT(t.Pair, 60);
        cardsOfPair[t.Pair].insert(t.Card);
    }
    // The tile count alone would miss a repeat: at level one, twelve tiles over five pairs would
    // still be twelve, but the map would hold five keys instead of six.
    ASSERT_EQ(cardsOfPair.size(), c.pairs) << "a pair was drawn twice";
    for (const auto& [pair, cards] : cardsOfPair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        const bool two = set.Pairs[static_cast<size_t>(pair)].Cards.size() == 2;
        // Only Type Match on a pair of two cards deals cards 0 and 1. A single card is dealt twice
        // under either strategy, and Direct Match deals card 0 twice even when a second card
        // exists.
        const std::multiset<int32_t> expected =
            c.strategy == MatchStrategy::Type && two ? std::multiset<int32_t>{0, 1} : std::multiset<int32_t>{0, 0};
        EXPECT_EQ(cards, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LevelsAndStrategies, OwnDeal,
    ::testing::Values(DealCase{"level one direct", 1, MatchStrategy::Direct, false, 6},
                      DealCase{"level two direct", 2, MatchStrategy::Direct, false, 8},
                      DealCase{"level three direct", 3, MatchStrategy::Direct, false, 10},
                      DealCase{"level one type", 1, MatchStrategy::Type, false, 6},
                      DealCase{"level two type", 2, MatchStrategy::Type, false, 8},
                      DealCase{"level three type", 3, MatchStrategy::Type, false, 10},
                      DealCase{"level three type with some single cards", 3, MatchStrategy::Type, true, 10},
                      DealCase{"level two direct with some single cards", 2, MatchStrategy::Direct, true, 8}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(OwnDeal, DrawsFromTheRemainingPairsAndShufflesFromTheGamesRandomSource) {
    const OwnSet set = MakeSet(7, true);
    // First phase: the draws choose pairs among those left; second phase: the places.
    ScriptedSource rnd({{0.99, 0.0, 0.0, 0.5, 0.0, 0.0}, std::vector<double>(12, 0.0)});
    const std::vector<OwnTile> tiles = DealOwnSet(set, 1, Code(MatchStrategy::Type), rnd);
    // The script holds six draws for the six pairs of level one and twelve for the places of the
    // twelve tiles. The picks agree with the whole part of draw times pairs left: 0.99 * 7 = 6.93
    // gives index 6, and 0.5 * 4 = 2 gives the third.
    EXPECT_EQ(rnd.reseeds, 2) << "the draw and the shuffle are each reseeded from the clock";
    // 0.99 takes the last of 7 (pair 6), then 0.0 the first left each time, and 0.5 of the four
    // left {2,3,4,5} takes the third (pair 4); a zero shuffle keeps that order.
    const std::vector<OwnTile> expected{{6, 0}, {6, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1},
                                        {4, 0}, {4, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
    // The order is compared too. Pair 1 directly after pair 0 shows that removing a pair keeps the
    // rest in order; moving the last pair into the gap would have brought up pair 5.
    EXPECT_EQ(tiles, expected);
}

TEST(OwnDeal, ASourceOutsideItsRangeStillDealsAWholeBoard) {
    // Six pairs are exactly what level one needs, so all of them must be dealt, and a pair lost or
    // repeated leaves fewer than six in the set below.
    const OwnSet set = MakeSet(6, false);
    // A draw belongs in 0 up to but not including 1. Already 1.0 points one past the end (1.0 * 6
    // = 6, with indexes 0 to 5), and NaN compares false with every bound, so a check by comparison
    // has to allow for it.
    for (const double bad : {1.0, 7.5, -0.25, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        auto rnd = MakeFixedRandomSource([bad] { return bad; });
        const std::vector<OwnTile> tiles = DealOwnSet(set, 1, Code(MatchStrategy::Direct), *rnd);
        std::set<int32_t> pairs;
        for (const OwnTile& t : tiles) pairs.insert(t.Pair);
        EXPECT_EQ(tiles.size(), 12u);
        EXPECT_EQ(pairs.size(), 6u);
    }
}

TEST(OwnDeal, EveryPairOfALargeSetComesUpInTime) {
    const OwnSet set = MakeSet(60, false);
    auto rnd = SeededDeck(11);
    std::set<int32_t> seen;
    for (int game = 0; game < 200; ++game)
        for (const OwnTile& t : DealOwnSet(set, 1, Code(MatchStrategy::Direct), *rnd)) seen.insert(t.Pair);
    // A fair draw of 6 from 60 misses a given pair with chance 0.9 per game, and 200 times running
    // with chance below one in a billion, so a missing pair points to the draw and not to bad
    // luck.
    EXPECT_EQ(seen.size(), 60u) << "some pairs are never drawn";
}

// needed is the level's pairs less those in the set, such as 10 - 6 = 4 at level three. Where it
// is 0, says is empty, which is how OwnDealRefusal reports that the deal can go ahead.
struct ShortCase {
    const char* what;
    int pairs;
    int16_t level;
    int32_t needed;
    const char* says;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.what; }

class OwnSetTooSmall : public ::testing::TestWithParam<ShortCase> {};

// The count, the sentence and the deal itself must agree: whenever pairs are lacking, the deal
// returns no tiles at all instead of a smaller board.
TEST_P(OwnSetTooSmall, RefusesTheLevelWithHowManyPairsItStillNeeds) {
    const ShortCase& c = GetParam();
    const OwnSet set = MakeSet(c.pairs, true);
    EXPECT_EQ(OwnPairsStillNeeded(set, c.level), c.needed);
    const QString reason = OwnDealRefusal(set, c.level, Code(MatchStrategy::Direct));
    EXPECT_EQ(reason.toStdString(), c.says);
    auto rnd = MakeFixedRandomSource([] { return 0.0; });
    const size_t dealt = DealOwnSet(set, c.level, Code(MatchStrategy::Direct), *rnd).size();
    // Twice the set's pairs is right only because the one row with nothing needed has exactly the
    // level's ten pairs. A row with pairs to spare would need the level's number here.
    EXPECT_EQ(dealt, c.needed > 0 ? 0u : 2u * static_cast<size_t>(c.pairs)) << "a board with holes";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OwnSetTooSmall,
    ::testing::Values(ShortCase{"one short of level one", 5, 1, 1, "\"Our words\" needs 1 more pair for Level One."},
                      ShortCase{"empty set at level one", 0, 1, 6, "\"Our words\" needs 6 more pairs for Level One."},
                      ShortCase{"one short of level two", 7, 2, 1, "\"Our words\" needs 1 more pair for Level Two."},
                      ShortCase{"smallest set at level three", 6, 3, 4, "\"Our words\" needs 4 more pairs for Level Three."},
                      ShortCase{"just enough for level three", 10, 3, 0, ""}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(OwnSetStrategies, ASetOfSingleCardsOffersDirectMatchOnlyAndSaysWhy) {
    const OwnSet single = MakeSet(10, false);
    EXPECT_TRUE(OwnStrategyRefusal(single, Code(MatchStrategy::Direct)).isEmpty());
    const QString why = OwnStrategyRefusal(single, Code(MatchStrategy::Type));
    EXPECT_TRUE(why.contains(QStringLiteral("Type Match needs pairs of two different cards"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Direct Match"))) << why.toStdString();
    // Level two needs eight pairs and the set has ten, so the strategy is the only ground for
    // refusal, and its reason must come through unchanged.
    EXPECT_EQ(OwnDealRefusal(single, 2, Code(MatchStrategy::Type)), why);
    auto rnd = MakeFixedRandomSource([] { return 0.0; });
    EXPECT_TRUE(DealOwnSet(single, 2, Code(MatchStrategy::Type), *rnd).empty());

    // One pair of two cards is enough for Type Match; its single cards are dealt twice.
    OwnSet mixed = single;
    // The set is a copy, so single keeps its ten single cards, and pair 3 is now the only one with
    // two.
    mixed.Pairs[3].Cards.push_back(Word(QStringLiteral("partner")));
    EXPECT_TRUE(OwnStrategyRefusal(mixed, Code(MatchStrategy::Type)).isEmpty());
}

} // namespace
