// The deck: what each image set deals at each level and strategy, and how chance orders it.
#include "tests/common/decks.h"
#include "model/codes.h"
#include "model/tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts from 0, unlike the stored image set codes, where the alphabet is 1. Don't pass these
// values where a stored code is expected.
enum class Set { Alphabet, Math, Patterns, Pictures, Sounds };

// The result goes into test names, so each text must consist of letters only.
const char* NameOf(Set s) {
    switch (s) {
    case Set::Alphabet: return "Alphabet";
    case Set::Math: return "Math";
    case Set::Patterns: return "Patterns";
    case Set::Pictures: return "Pictures";
    case Set::Sounds: return "Sounds";
    }
    return "?";
}

// Level and strategy go through unchecked, so that damaged values reach the deck itself.
void Deal(Tiles& deck, Set s, int16_t level, int16_t strategy) {
    switch (s) {
    case Set::Alphabet: deck.InitAlphabet(level, strategy); break;
    case Set::Math: deck.InitMath(level, strategy); break;
    case Set::Patterns: deck.InitPatterns(level, strategy); break;
    case Set::Pictures: deck.InitPictures(level, strategy); break;
    case Set::Sounds: deck.InitSound(level, strategy); break;
    }
}

// The built-in assets a tile may name.
bool InRanges(int n, const std::vector<std::pair<int, int>>& ranges, int step = 1) {
    // The step counts from the low end of each range: {201, 215} with step 2 accepts 201, 203 and
    // so on to 215, but not 202.
    for (const auto& [lo, hi] : ranges)
        if (n >= lo && n <= hi && (n - lo) % step == 0) return true;
    return false;
}
bool PictureExists(const std::string& name) {
    if (name == "Sound") return true;
    // The length test must come before name[3] is read as a digit. A leading zero is refused
    // because "pic07" would otherwise pass as picture 7.
    if (name.rfind("pic", 0) != 0 || name.size() < 4 || name[3] == '0') return false;
    // Leaves only digits for std::stoi, which would throw on a name like "picture".
    if (name.find_first_not_of("0123456789", 3) != std::string::npos) return false;
    const int n = std::stoi(name.substr(3));
    // Letters lie in 101 to 126, patterns in 201 to 240 and numerals in 301 to 320. The numbers up
    // to 57 serve the pictures and the things named by letters.
    return InRanges(n, {{1, 57}, {101, 126}, {201, 240}, {301, 320}});
}
bool WaveExists(const std::string& name) {
    if (name.rfind("wav", 0) != 0 || name.size() < 4 || name[3] == '0') return false;
    if (name.find_first_not_of("0123456789", 3) != std::string::npos) return false;
    const int n = std::stoi(name.substr(3));
    // The second call takes odd numbers only: patterns and numerals have a wave for the first of
    // each two neighbours, which is why their mates share a sound.
    return InRanges(n, {{3, 3}, {8, 8}, {10, 13}, {16, 16}, {25, 25}, {30, 30}, {41, 57}, {101, 126}, {1001, 1044}}) ||
           InRanges(n, {{201, 215}, {301, 319}}, 2);
}

// Picture of a thing whose name begins with each letter, A to Z.
const std::map<char, int> LetterPicture{
    {'A', 11}, {'B', 12}, {'C', 43}, {'D', 42}, {'E', 25}, {'F', 44}, {'G', 45}, {'H', 13}, {'I', 8},
    {'J', 46}, {'K', 55}, {'L', 57}, {'M', 47}, {'N', 56}, {'O', 48}, {'P', 30}, {'Q', 49}, {'R', 10},
    {'S', 50}, {'T', 3},  {'U', 51}, {'V', 41}, {'W', 16}, {'X', 52}, {'Y', 53}, {'Z', 54}};

struct Face {
    std::string Picture;
    std::string Sound;
    // Gives faces a fixed order, picture first and then sound, so that a pair can be sorted and
    // compared whichever tile was dealt first.
    bool operator<(const Face& o) const { return std::tie(Picture, Sound) < std::tie(o.Picture, o.Sound); }
    bool operator==(const Face& o) const { return Picture == o.Picture && Sound == o.Sound; }
};
std::string Pic(int n) { return "pic" + std::to_string(n); }
// Zero or less stands for a silent tile and gives an empty name.
std::string Wav(int n) { return n > 0 ? "wav" + std::to_string(n) : std::string(); }

// What a set may draw and how the pair keyed v must look, as the player sees and hears it.
struct Expectation {
    int Pairs;
    // Subtracted from a match key to get the drawn number, which runs from 1 to Range: key 1003
    // with offset 1000 is draw 3.
    int Offset;
    int Range;
    bool OddOnly;
};

// Any level other than 1 and 2 takes the level three values, so damaged levels must deal 10 pairs.
// Where a pair is v and v + 1, drawing only odd v keeps pairs from sharing a face. Patterns at
// level one leave 8 odd values out of 16, enough for 6 pairs.
Expectation ExpectFor(Set s, int16_t level, int16_t strategy) {
    const int pairs = level == 1 ? 6 : level == 2 ? 8 : 10;
    const int idx = level == 1 ? 0 : level == 2 ? 1 : 2;
    switch (s) {
    case Set::Alphabet: return {pairs, 100, 26, false};
    case Set::Math: return {pairs, 300, 20, true};
    case Set::Patterns: return {pairs, 200, std::vector{16, 30, 40}[idx], strategy == 2};
    case Set::Pictures: return {pairs, 0, std::vector{16, 30, 44}[idx], strategy == 2};
    case Set::Sounds: return {pairs, 1000, std::vector{18, 30, 44}[idx], strategy == 2};
    }
    return {};
}

// Builds the two faces for match key v, independently of the deck. The damaged strategy 3 does not
// act alike everywhere: alphabet, math and pictures treat it as Type Match, patterns and sounds as
// a direct match.
std::pair<Face, Face> PairFor(Set s, int16_t level, int16_t strategy, int v) {
    switch (s) {
    case Set::Alphabet: {
        if (strategy == 1) return {{Pic(v), Wav(v)}, {Pic(v), Wav(v)}};
        // Key 103 gives 'C', whose picture is 43, so pic103 with wav103 is paired with pic43 and
        // wav43.
        const int t = LetterPicture.at(static_cast<char>('A' + (v - 101)));
        return {{Pic(v), Wav(v)}, {Pic(t), Wav(t)}};
    }
    case Set::Math:
        if (strategy == 1) return {{Pic(v), Wav(v)}, {Pic(v), Wav(v)}};
        // Both numerals play the wave of the odd one: 301 and 302 both use wav301.
        return {{Pic(v), Wav(v)}, {Pic(v + 1), Wav(v)}};
    case Set::Patterns: {
        // At level one both numbers of a couple lead to the odd wave, so 203 and 204 both play
        // wav203. At other levels the 0 makes the tiles silent.
        const int sound = level == 1 ? (v % 2 == 1 ? v : v - 1) : 0;
        if (strategy == 2) return {{Pic(v), Wav(sound)}, {Pic(v + 1), Wav(sound)}};
        return {{Pic(v), Wav(sound)}, {Pic(v), Wav(sound)}};
    }
    case Set::Pictures:
        // With strategy 3 the pair is v and v + 1, though even v may be drawn too. Keys 4 and 5
        // would then both show pic5, so picture names alone can't identify a pair; the match key
        // does.
        if (strategy == 1) return {{Pic(v), ""}, {Pic(v), ""}};
        return {{Pic(v), ""}, {Pic(v + 1), ""}};
    case Set::Sounds:
        // Sound tiles all show the same picture, so only the wave tells them apart: key 1001 plays
        // wav1001 and, in Type Match, wav1002.
        if (strategy == 2) return {{"Sound", Wav(v)}, {"Sound", Wav(v + 1)}};
        return {{"Sound", Wav(v)}, {"Sound", Wav(v)}};
    }
    return {};
}

struct DealCase {
    Set ImageSet;
    int16_t Level;
    int16_t Strategy;
};

// Makes names such as Math_DamagedLevel4_TypeMatch. A negative level or strategy would put a minus
// sign into the name, which GoogleTest refuses.
std::string CaseName(const ::testing::TestParamInfo<DealCase>& info) {
    const DealCase& c = info.param;
    const std::string strategy = c.Strategy == 1   ? "DirectMatch"
                                 : c.Strategy == 2 ? "TypeMatch"
                                                   : "DamagedStrategy" + std::to_string(c.Strategy);
    const std::string level = c.Level >= 1 && c.Level <= 3 ? "Level" + std::to_string(c.Level)
                                                           : "DamagedLevel" + std::to_string(c.Level);
    return std::string(NameOf(c.ImageSet)) + "_" + level + "_" + strategy;
}

// Five sets, five levels and three strategies make 75 cases. Levels 0 and 4 and strategy 3 stand
// for damaged settings.
std::vector<DealCase> AllDeals() {
    std::vector<DealCase> cases;
    for (Set s : {Set::Alphabet, Set::Math, Set::Patterns, Set::Pictures, Set::Sounds})
        for (int16_t level : {1, 2, 3, 0, 4})
            for (int16_t strategy : {1, 2, 3}) cases.push_back({s, level, strategy});
    return cases;
}

void PrintTo(const DealCase& c, std::ostream* os) {
    *os << NameOf(c.ImageSet) << " at level " << c.Level << " with strategy " << c.Strategy;
}

class DealInvariants : public ::testing::TestWithParam<DealCase> {};

TEST_P(DealInvariants, EveryDealHoldsMatchingPairsOfExistingPicturesAndSounds) {
    const DealCase& c = GetParam();
    const Expectation e = ExpectFor(c.ImageSet, c.Level, c.Strategy);
    Tiles deck;
    // The deals are random, so one alone would prove little. Using the same deck throughout also
    // shows that each deal clears the one before.
    for (int round = 1; round <= 25; ++round) {
        SCOPED_TRACE("deal number " + std::to_string(round));
        Deal(deck, c.ImageSet, c.Level, c.Strategy);
        // ASSERT rather than EXPECT, because the checks further down rely on a complete deal.
        ASSERT_EQ(deck.PoolCount(), 0) << "tiles left over after the deal";
        ASSERT_EQ(deck.DealtCount(), 2 * e.Pairs);
        // Positions count from 1, so both 0 and one past the last tile must give null.
        EXPECT_EQ(deck.Item(0), nullptr);
        EXPECT_EQ(deck.Item(2 * e.Pairs + 1), nullptr);

        std::map<int32_t, std::vector<Face>> byKey;
        for (int32_t i = 1; i <= deck.DealtCount(); ++i) {
            const Tile* t = deck.Item(i);
            ASSERT_NE(t, nullptr);
            const Face f{t->PictureName.toStdString(), t->SoundName.toStdString()};
            EXPECT_TRUE(PictureExists(f.Picture)) << "tile " << i << " shows a missing picture " << f.Picture;
            EXPECT_TRUE(f.Sound.empty() || WaveExists(f.Sound))
                << "tile " << i << " plays a missing sound " << f.Sound;
            byKey[t->MatchKey].push_back(f);
        }
        // With six pairs, 12 tiles must fall under six keys. Fewer means two pairs share a key,
        // more means a tile was left single.
        ASSERT_EQ(byKey.size(), static_cast<size_t>(e.Pairs)) << "two pairs share a key, or a tile has no mate";

        for (auto& [key, faces] : byKey) {
            SCOPED_TRACE("pair keyed " + std::to_string(key));
            // Must stop the test on a wrong count, since faces[0] and faces[1] are read below.
            ASSERT_EQ(faces.size(), 2u) << "a key must be on exactly two tiles";
            const int n = key - e.Offset;
            EXPECT_GE(n, 1);
            EXPECT_LE(n, e.Range);
            if (e.OddOnly) {
                EXPECT_EQ(n % 2, 1) << "only odd values may be drawn here";
            }
            auto [first, second] = PairFor(c.ImageSet, c.Level, c.Strategy, key);
            std::vector<Face> expected{first, second};
            std::sort(expected.begin(), expected.end());
            // The shuffle decides which tile of a pair comes first, so both sides are sorted
            // before they are compared.
            std::sort(faces.begin(), faces.end());
            EXPECT_EQ(faces[0].Picture, expected[0].Picture);
            EXPECT_EQ(faces[0].Sound, expected[0].Sound);
            EXPECT_EQ(faces[1].Picture, expected[1].Picture);
            EXPECT_EQ(faces[1].Sound, expected[1].Sound);
        }
    }
}

// The whole set as printed cards show it: every pair a deal may draw, once each, in the order of its
// range, each with both its tiles as a deal shows them.
TEST_P(DealInvariants, TheWholeSetHoldsEveryPairADealMayDrawOnce) {
    const DealCase& c = GetParam();
    const Expectation e = ExpectFor(c.ImageSet, c.Level, c.Strategy);
    using Code = ::ImageSet;
    const Code image = c.ImageSet == Set::Alphabet   ? Code::Alphabet
                       : c.ImageSet == Set::Math     ? Code::Math
                       : c.ImageSet == Set::Patterns ? Code::Patterns
                       : c.ImageSet == Set::Pictures ? Code::Pictures
                                                     : Code::Sounds;
    const auto pairs = Tiles::EveryPair(::Code(image), c.Level, c.Strategy);
    std::vector<int> keys;
    for (int n = 1; n <= e.Range; ++n)
        if (!e.OddOnly || n % 2 == 1) keys.push_back(n + e.Offset);
    ASSERT_EQ(pairs.size(), keys.size()) << "pairs in the whole set";
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE("pair keyed " + std::to_string(keys[i]));
        const auto& [first, second] = pairs[i];
        EXPECT_EQ(first.MatchKey, keys[i]);
        EXPECT_EQ(second.MatchKey, keys[i]);
        const auto [a, b] = PairFor(c.ImageSet, c.Level, c.Strategy, keys[i]);
        EXPECT_EQ((Face{first.PictureName.toStdString(), first.SoundName.toStdString()}), a);
        EXPECT_EQ((Face{second.PictureName.toStdString(), second.SoundName.toStdString()}), b);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSetsLevelsAndStrategies, DealInvariants, ::testing::ValuesIn(AllDeals()), CaseName);

TEST(Deck, AnImageSetNoGameHasHasNoPairsToPrint) {
    for (const int16_t image : {0, 6, -1}) EXPECT_TRUE(Tiles::EveryPair(image, 1, 1).empty()) << "image set " << image;
}

TEST(Deck, TileCountsOfEachLevel) {
    const Tiles deck;
    const std::vector<std::pair<int16_t, int16_t>> table{{1, 12}, {2, 16}, {3, 20}, {0, 0}, {4, 0}, {-1, 0},
                                                         {std::numeric_limits<int16_t>::max(), 0}};
    for (const auto& [level, tiles] : table) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(deck.Count(level), tiles);
    }
}

TEST(Deck, ANewDeckHoldsNoTiles) {
    const Tiles deck;
    EXPECT_EQ(deck.DealtCount(), 0);
    EXPECT_EQ(deck.PoolCount(), 0);
    EXPECT_EQ(deck.Item(1), nullptr);
}

// Going from 20 tiles to 12 would expose leftovers: Item(13) existed after the first deal and must
// now be null.
TEST(Deck, ASecondDealReplacesTheFirst) {
    Tiles deck;
    deck.InitPictures(3, 1);
    ASSERT_EQ(deck.DealtCount(), 20);
    deck.InitAlphabet(1, 1);
    EXPECT_EQ(deck.DealtCount(), 12);
    ASSERT_NE(deck.Item(1), nullptr);
    EXPECT_GE(deck.Item(1)->MatchKey, 101);
    EXPECT_LE(deck.Item(1)->MatchKey, 126);
    EXPECT_EQ(deck.Item(13), nullptr);
}

// Only 10 odd values lie between 301 and 320, and level three needs 10 pairs, so each must be
// drawn exactly once. The set folds the two tiles of a pair into one key.
TEST(Deck, MathAtLevelThreeDealsEveryNumeral) {
    Tiles deck;
    for (int16_t strategy : {1, 2}) {
        SCOPED_TRACE(strategy == 1 ? "Direct Match" : "Type Match");
        deck.InitMath(3, strategy);
        std::set<int32_t> keys;
        for (int32_t i = 1; i <= deck.DealtCount(); ++i) keys.insert(deck.Item(i)->MatchKey);
        EXPECT_EQ(keys, (std::set<int32_t>{301, 303, 305, 307, 309, 311, 313, 315, 317, 319}));
    }
}

// A source that plays one script after each reseed and records how often it was reseeded.

std::vector<std::string> PicturesOf(const Tiles& deck) {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= deck.DealtCount(); ++i) names.push_back(deck.Item(i)->PictureName.toStdString());
    return names;
}

TEST(Deck, AScriptedSourceGivesAKnownDeal) {
    // Pictures, level 1, Type Match: P = 6, R = 16, odd values only; r = (n - 1) / 16 draws n.
    // Draws: 2 -> 1, 1 (taken: redraw), 5, 16 -> 15, 6 -> 5 (taken: redraw), 9, 3, 13.
    // Pool: 1 2 | 5 6 | 15 16 | 9 10 | 3 4 | 13 14 (first tile pic n, then pic n + 1, key n).
    // Deal, with m tiles left and k = floor(m * r) + 1:
    //   m=12 r=.99 k=12 pic14 | m=11 r=0 k=1 pic1 | m=10 r=.5 k=6 pic9 | m=9 r=.25 k=3 pic6
    //   m=8 r=.999 k=8 pic13 | m=7 r=.3 k=3 pic15 | m=6 r=.5 k=4 pic10 | m=5 r=.1 k=1 pic2
    //   m=4 r=.75 k=4 pic4 | m=3 r=.4 k=2 pic16 | m=2 r=.5 k=2 pic3 | m=1 r=.7 k=1 pic5
    auto source = std::make_unique<ScriptedSource>(std::vector<std::vector<double>>{
        {1 / 16.0, 0 / 16.0, 4 / 16.0, 15 / 16.0, 5 / 16.0, 8 / 16.0, 2 / 16.0, 12 / 16.0},
        {0.99, 0.0, 0.5, 0.25, 0.999, 0.3, 0.5, 0.1, 0.75, 0.4, 0.5, 0.7},
    });
    // The deck takes over the source in the next line, so this plain pointer is the way to read
    // the counters later. Use it only while the deck exists.
    ScriptedSource* script = source.get();
    Tiles deck(std::move(source));
    deck.InitPictures(1, 2);

    EXPECT_EQ(script->reseeds, 2) << "reseeded once before the draw and once before dealing";
    ASSERT_EQ(script->used.size(), 2u);
    // Six values plus two redraws for the duplicates make 8 numbers; dealing takes one for each of
    // the 12 tiles.
    EXPECT_EQ(script->used[0], 8u);
    EXPECT_EQ(script->used[1], 12u);
    EXPECT_EQ(PicturesOf(deck), (std::vector<std::string>{"pic14", "pic1", "pic9", "pic6", "pic13", "pic15",
                                                          "pic10", "pic2", "pic4", "pic16", "pic3", "pic5"}));
    // The second tile of a pair carries the odd key of the first: pic14 has key 13, like pic13.
    const std::vector<int32_t> keys{13, 1, 9, 5, 13, 15, 9, 1, 3, 15, 3, 5};
    for (int32_t i = 1; i <= 12; ++i) EXPECT_EQ(deck.Item(i)->MatchKey, keys[static_cast<size_t>(i - 1)]);
}

struct BadDraw {
    const char* What;
    double Value;
    // Chooses the expected result below: values of 1 and above act as the last position, while
    // negative numbers and NaN act as the first.
    bool ActsAsTop; // as the last position (else as the first)
};

TEST(Deck, ASourceOutsideZeroToOneNeverDealsOutsideTheDeck) {
    const std::vector<BadDraw> table{
        {"exactly 1", 1.0, true},
        {"just above 1", 1.0000001, true},
        {"far above 1", 1e300, true},
        {"infinity", std::numeric_limits<double>::infinity(), true},
        {"a negative number", -0.25, false},
        {"minus infinity", -std::numeric_limits<double>::infinity(), false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const BadDraw& bad : table) {
        SCOPED_TRACE(std::string("the source gives ") + bad.What);
        // Pictures, level 1, Direct Match: the bad first draw gives 16 or 1, the others 2 to 6.
        std::vector<double> draws{bad.Value};
        // (n - 1) / 16 draws n, so the values 2 to 6 follow the 16 or 1 of the bad draw. None
        // repeats, so no redraw shifts the script.
        for (int n = 2; n <= 6; ++n) draws.push_back((n - 1) / 16.0);
        Tiles deck(std::make_unique<ScriptedSource>(
            std::vector<std::vector<double>>{draws, std::vector<double>(12, bad.Value)}));
        deck.InitPictures(1, 1);
        ASSERT_EQ(deck.DealtCount(), 12);
        EXPECT_EQ(deck.PoolCount(), 0);
        // Always the last pool entry deals the pool backwards; always the first deals it in order.
        const std::string low = bad.ActsAsTop ? "pic16" : "pic1";
        std::vector<std::string> expected{low, low, "pic2", "pic2", "pic3", "pic3",
                                          "pic4", "pic4", "pic5", "pic5", "pic6", "pic6"};
        // The pool lies in the order drawn, starting with the bad draw's pair. Taking the last
        // entry each time deals it from the back, so pic6 comes first and pic16 last.
        if (bad.ActsAsTop) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(PicturesOf(deck), expected);
    }
}

TEST(Deck, FreshDecksStartedBackToBackDealDifferently) {
    // Twenty decks made and dealt within a millisecond or two; two equal level-three deals by chance
    // are astronomically unlikely, so at most one pair may coincide.
    int equalPairs = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        Tiles first;
        Tiles second;
        first.InitPictures(3, 1);
        second.InitPictures(3, 1);
        // Compares whole deals in order, so two decks with the same pairs in other places count as
        // different.
        if (PicturesOf(first) == PicturesOf(second)) ++equalPairs;
    }
    EXPECT_LE(equalPairs, 1);
}

// Unlike the test above, this one reuses a single deck: each deal is compared with the one just
// before it, so a reseed that restarted the same sequence would show up.
TEST(Deck, SuccessiveGamesOnOneDeckDealDifferently) {
    Tiles deck;
    deck.InitPatterns(3, 1);
    std::vector<std::string> previous = PicturesOf(deck);
    int equalPairs = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        deck.InitPatterns(3, 1);
        std::vector<std::string> now = PicturesOf(deck);
        if (now == previous) ++equalPairs;
        previous = std::move(now);
    }
    EXPECT_LE(equalPairs, 1);
}

TEST(Deck, TheClockSourceStaysWithinZeroToOne) {
    const auto source = MakeClockRandomSource();
    for (int i = 0; i < 10000; ++i) {
        // Reseeds 100 times in all, the first before any number is drawn, so the values right
        // after a reseed are covered too.
        if (i % 100 == 0) source->Reseed();
        const double r = source->Next();
        ASSERT_GE(r, 0.0);
        // 1 itself must not occur: with 12 tiles left, floor(12 x 1) + 1 would be position 13,
        // past the end of the pool.
        ASSERT_LT(r, 1.0);
    }
}

} // namespace
