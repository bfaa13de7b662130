// The rules of play on the board alone, without a window: reveals, judging, the pending release,
// the preview's order and counter, and the end of the game feeding the score and the verdict.
#include "model/board.h"
#include "model/codes.h"
#include "tests/common/decks.h"
#include "model/rules.h"
#include "tests/common/testname.h"
#include "tests/common/tilestates.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A game as the window plays it: the choices, the deck on a seeded source, the clock and a board.
struct Table {
    // G is declared before B because members are built in declaration order and B is constructed
    // from G. The lambda captures this, so a copied or moved Table would hold a board that still
    // reads the clock of the old one.
    Game G;
    // Counted in seconds and read through the lambda at the moment the board asks, so a test moves
    // time on just by assigning to it.
    int32_t Clock = 10 * 3600;
    Board B{G, [this] { return Clock; }};

    explicit Table(int16_t image = Code(ImageSet::Pictures), int16_t level = Code(GameLevel::One),
                   int16_t strategy = Code(MatchStrategy::Direct), uint32_t seed = 1) {
        // The choices and the seeded source have to be in place before NewGame, which deals from
        // them. The same arguments therefore give the same deal on each run.
        G.Image = image;
        G.Level = level;
        G.Strategy = strategy;
        G.Speed = 500;
        G.ShowScore = true;
        G.Sound = true;
        G.Tiles.UseRandomSource(SeededDeck(seed));
        NewGame();
    }
    // New Game's steps on the model's side: the in-play status, the counters, the board and the deal.
    void NewGame() {
        G.Status = Code(GameStatus::InPlay);
        B.NewGame();
        const ImageSetRow& set = ImageSetOf(G.Image);
        // An image set without a row of its own has no dealing function, so nothing is laid out or
        // dealt, and a fresh table stays at zero tiles.
        if (!set.Init) return;
        // The board is sized from the level's tile count first; set.Init then points to the member
        // function of G.Tiles that deals this image set.
        B.LayOut(G.Tiles.Count(G.Level));
        (G.Tiles.*set.Init)(G.Level, G.Strategy);
    }
    // A press and a release without modifier keys on tile index i.
    PairJudgement Click(int32_t i) {
        // Only the judgement of this release is returned. If an earlier reveal was still unjudged,
        // its judgement comes back in the Reveal, which is dropped here.
        B.RevealTile(i);
        return B.JudgePair();
    }
    // The tile indexes of each pair of the deal.
    std::vector<std::pair<int, int>> Pairs() const {
        // Reads the deck, not the board, so pairs already cleared are still listed. Board indexes
        // start at 0 and deck items at 1, hence Item(i + 1). The map orders the pairs by MatchKey
        // and the indexes go in ascending, so the first of a pair is the lower one. Each key must
        // have been dealt to at least two tiles, or idx[1] reads past the end.
        std::map<int32_t, std::vector<int>> byKey;
        for (int i = 0; i < G.Tiles.Count(G.Level); ++i) byKey[G.Tiles.Item(i + 1)->MatchKey].push_back(i);
        std::vector<std::pair<int, int>> out;
        for (const auto& [key, idx] : byKey) out.emplace_back(idx[0], idx[1]);
        return out;
    }
    int Count(TileState s) const {
        int n = 0;
        // The comparison adds 1 or 0. The loop must stop at TileCount, because State answers
        // Cleared for a tile off the board and would inflate that count.
        for (int i = 0; i < B.TileCount(); ++i) n += B.State(i) == s;
        return n;
    }
};

// Both the printed tags and the numeric values are pinned, so reordering the enumerators fails
// here even if TileTag is adjusted to match.
TEST(TileStates, EachStatePrintsAsTheTagTheTileControlsCarry) {
    EXPECT_EQ(TileTag(TileState::Cleared), QStringLiteral("0"));
    EXPECT_EQ(TileTag(TileState::FaceDown), QStringLiteral("1"));
    EXPECT_EQ(TileTag(TileState::FaceUp), QStringLiteral("2"));
    EXPECT_EQ(static_cast<int>(TileState::Cleared), 0);
    EXPECT_EQ(static_cast<int>(TileState::FaceDown), 1);
    EXPECT_EQ(static_cast<int>(TileState::FaceUp), 2);
}

TEST(BoardLayout, EveryNewGameLaysTheLevelsTilesFaceDown) {
    Table t(Code(ImageSet::Pictures), Code(GameLevel::Three));
    EXPECT_EQ(t.B.TileCount(), 20);
    EXPECT_EQ(t.B.Play().intTopTile, 19);
    // Leaves a first pick waiting, so that the -1 expected after the new game proves it was
    // dropped. Going from 20 tiles to 12 also makes index 12 a place that existed a moment ago and
    // must now be off the board.
    t.Click(0);
    t.G.Level = Code(GameLevel::One);
    t.NewGame();
    EXPECT_EQ(t.B.TileCount(), 12);
    EXPECT_EQ(t.Count(TileState::FaceDown), 12);
    EXPECT_EQ(t.B.Play().lngFirstPick, -1);
    EXPECT_EQ(t.B.State(12), TileState::Cleared) << "a tile off the board is out of play";
    EXPECT_FALSE(t.B.OnBoard(12));
    EXPECT_FALSE(t.B.OnBoard(-1));
}

// LayOut returns the top index the board had before the call. The first call gives 1, for designed
// tiles 0 and 1, though TileCount still says 0; the second gives 11 from the first 12 tiles; the
// call for 20 gives 11 again, and only afterwards is the top tile 19.
TEST(BoardLayout, TheFirstLayoutReportsTheTwoDesignedTilesAndAReusedBoardItsOwnSize) {
    Game g;
    Board b(g);
    EXPECT_EQ(b.TileCount(), 0) << "no board before the first layout";
    EXPECT_EQ(b.LayOut(12), 1);
    EXPECT_EQ(b.LayOut(12), 11);
    EXPECT_EQ(b.LayOut(20), 11);
    EXPECT_EQ(b.Play().intTopTile, 19);
}

// A level the board has no places for (a damaged settings file) still plays on the two designed tiles.
TEST(BoardLayout, ALevelOutsideTheTableKeepsTheTwoDesignedTilesInPlay) {
    Table t(Code(ImageSet::Pictures), 7);
    EXPECT_EQ(t.B.TileCount(), 2);
    // The deck and the board disagree here: 20 tiles are dealt but only indexes 0 and 1 can be
    // played. Code that walks the board must go by TileCount, not by the deal.
    EXPECT_EQ(t.G.Tiles.DealtCount(), 20);
    EXPECT_EQ(t.Count(TileState::FaceDown), 2);
    t.B.RevealTile(0);
    EXPECT_EQ(t.B.State(0), TileState::FaceUp);
    EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::FirstPick);
}

// Table::NewGame returns before LayOut for this set, so the board has no tiles. Index 0 is then
// off the board, and the press neither counts as a click nor leaves a release to judge.
TEST(BoardLayout, AnImageSetOutsideTheTableLaysNoBoardAndRevealsNothing) {
    Table t(9);
    EXPECT_EQ(t.B.TileCount(), 0);
    EXPECT_EQ(t.B.RevealTile(0).Face, nullptr);
    EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::Nothing);
    EXPECT_EQ(t.B.Play().intClicks, 0);
}

// The board's picks are deck numbers counted from 1, while Reveal and PairJudgement carry tile
// indexes counted from 0: index 5 is pick 6. The reveal sets only the last pick; the first pick
// stays -1 until JudgePair runs.
TEST(BoardPlay, ARevealTurnsATileUpCountsItAndItsReleaseMakesItTheFirstPick) {
    Table t;
    t.Clock = 4242;
    const Reveal r = t.B.RevealTile(5);
    ASSERT_NE(r.Face, nullptr);
    EXPECT_EQ(r.Face, t.G.Tiles.Item(6));
    EXPECT_EQ(r.Index, 5);
    EXPECT_EQ(t.B.State(5), TileState::FaceUp);
    EXPECT_EQ(t.B.Play().lngLastPick, 6);
    EXPECT_EQ(t.B.Play().intClicks, 1);
    EXPECT_EQ(t.B.Play().dteStarted, 4242);
    EXPECT_EQ(t.B.Play().lngFirstPick, -1);
    EXPECT_FALSE(t.B.PairUp());
    const PairJudgement j = t.B.JudgePair();
    EXPECT_EQ(j.Outcome, JudgeOutcome::FirstPick);
    EXPECT_EQ(j.First, 5);
    EXPECT_EQ(t.B.Play().lngFirstPick, 6);
}

TEST(BoardPlay, AMatchClearsThePairAndAMismatchTurnsItBack) {
    Table t;
    const auto pairs = t.Pairs();
    // Tiles from two different pairs have different match keys, so these two are sure to mismatch.
    const int x = pairs[0].first, y = pairs[1].first;
    t.Click(x);
    t.B.RevealTile(y);
    EXPECT_TRUE(t.B.PairUp()) << "two tiles are up: the window pauses before the judgement";
    const PairJudgement miss = t.B.JudgePair();
    EXPECT_EQ(miss.Outcome, JudgeOutcome::Mismatch);
    EXPECT_EQ(miss.First, x);
    EXPECT_EQ(miss.Second, y);
    EXPECT_EQ(t.B.State(x), TileState::FaceDown);
    EXPECT_EQ(t.B.State(y), TileState::FaceDown);

    // This pair can only match if the mismatch also dropped its first pick; otherwise tile a would
    // have been judged against x.
    const auto [a, b] = pairs[2];
    t.Click(a);
    const PairJudgement hit = t.Click(b);
    EXPECT_EQ(hit.Outcome, JudgeOutcome::Match);
    EXPECT_EQ(t.B.State(a), TileState::Cleared);
    EXPECT_EQ(t.B.State(b), TileState::Cleared);
    // Counts tiles, not pairs, so one match adds 2.
    EXPECT_EQ(t.B.Play().intMatched, 2);
    EXPECT_EQ(t.B.Play().lngFirstPick, -1);
    // The mismatched reveals count too: x, y, a and b make 4.
    EXPECT_EQ(t.B.Play().intClicks, 4);
}

TEST(BoardPlay, PressesThatRevealNothingChangeNothing) {
    Table t;
    const auto [a, b] = t.Pairs()[0];
    const int c = t.Pairs()[1].first;
    t.Click(a);
    t.Click(b);
    t.Click(c);
    struct Case {
        const char* What;
        int Tile;
    };
    // Level One has tiles 0 to 11, so 12 is the first index past the board. The cases share one
    // table, which works only because each refused press leaves the board as it found it.
    for (const Case& k : {Case{"the waiting first pick", c}, Case{"a cleared tile", a}, Case{"a tile off the board", 12},
                          Case{"a negative index", -3}}) {
        SCOPED_TRACE(k.What);
        const Reveal r = t.B.RevealTile(k.Tile);
        EXPECT_EQ(r.Face, nullptr);
        EXPECT_EQ(r.Sounds, 0);
        // A refused press must not leave a release to judge, or the waiting first pick could be
        // judged against itself.
        EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::Nothing);
        EXPECT_EQ(t.B.Play().intClicks, 3);
        EXPECT_EQ(t.B.Play().lngFirstPick, c + 1);
    }
}

// Pairs groups tiles by MatchKey, so these two belong together though their pictures differ.
// Judging by picture instead of key would turn this into a mismatch.
TEST(BoardPlay, TypeMatchPairsWithDifferentFacesAreCleared) {
    Table t(Code(ImageSet::Pictures), Code(GameLevel::One), Code(MatchStrategy::Type));
    const auto [a, b] = t.Pairs()[0];
    EXPECT_NE(t.G.Tiles.Item(a + 1)->PictureName, t.G.Tiles.Item(b + 1)->PictureName);
    t.Click(a);
    EXPECT_EQ(t.Click(b).Outcome, JudgeOutcome::Match);
}

TEST(BoardPlay, AReleaseAfterANewGameBeforeAnyRevealDoesNothing) {
    Table t;
    t.B.RevealTile(4);
    t.NewGame();
    // The last pick still names tile 4 of the old game as 5, so JudgePair cannot take a last pick
    // as proof that something was revealed in this game.
    EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::Nothing);
    EXPECT_EQ(t.B.Play().lngFirstPick, -1);
    EXPECT_EQ(t.B.Play().lngLastPick, 5) << "a new game leaves the last pick as it was";
}

// The clock reads 200 at the second reveal, yet the start stays 100. A new game has to let the
// start be set again, which the reveal at 300 shows.
TEST(BoardPlay, OnlyTheFirstRevealOfAGameSetsItsStartingTime) {
    Table t;
    t.Clock = 100;
    t.Click(0);
    t.Clock = 200;
    t.Click(1);
    EXPECT_EQ(t.B.Play().dteStarted, 100);
    t.NewGame();
    t.Clock = 300;
    t.Click(0);
    EXPECT_EQ(t.B.Play().dteStarted, 300);
}

// A release that came with a modifier held was never judged: the next reveal judges that pair
// first, so that its second tile cannot stay face up out of play for the rest of the game.
TEST(PendingRelease, TheNextRevealJudgesTheUnjudgedPairFirst) {
    Table t;
    const auto pairs = t.Pairs();
    const int a = pairs[0].first, b = pairs[1].first, c = pairs[2].first;
    t.Click(a);
    t.B.RevealTile(b); // released with Shift held: no judgement
    EXPECT_TRUE(t.B.ReleasePending());
    // One call does two things in order: it judges a against b and reports that in Pending, then
    // turns c up. Since the old pair is settled by then, the release of c makes it a first pick
    // and not a third tile.
    const Reveal r = t.B.RevealTile(c);
    EXPECT_EQ(r.Pending.Outcome, JudgeOutcome::Mismatch);
    EXPECT_EQ(r.Pending.First, a);
    EXPECT_EQ(r.Pending.Second, b);
    EXPECT_EQ(t.B.State(a), TileState::FaceDown);
    EXPECT_EQ(t.B.State(b), TileState::FaceDown) << "the second tile stayed face up";
    EXPECT_EQ(t.B.State(c), TileState::FaceUp);
    EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::FirstPick);
    EXPECT_EQ(t.B.Play().lngFirstPick, c + 1);
}

// The reveal of b first settles a as the first pick, so the JudgePair that follows sees a complete
// pair and finds a match.
TEST(PendingRelease, ASingleUnjudgedTileBecomesTheFirstPickBeforeTheNextReveal) {
    Table t;
    const auto [a, b] = t.Pairs()[0];
    t.B.RevealTile(a); // released with a modifier held
    const Reveal r = t.B.RevealTile(b);
    EXPECT_EQ(r.Pending.Outcome, JudgeOutcome::FirstPick);
    ASSERT_NE(r.Face, nullptr);
    EXPECT_EQ(t.B.JudgePair().Outcome, JudgeOutcome::Match);
}

TEST(PendingRelease, NothingIsPendingOnceTheReleaseWasJudged) {
    Table t;
    EXPECT_FALSE(t.B.ReleasePending()) << "before any reveal";
    t.Click(0);
    EXPECT_FALSE(t.B.ReleasePending()) << "the first pick waits for its partner, not for a release";
    EXPECT_EQ(t.B.RevealTile(1).Pending.Outcome, JudgeOutcome::Nothing);
}

// One whole game of each image set, with every reveal's sound as the player hears it.
struct SetCase {
    const char* Case;
    ImageSet Set;
    MatchStrategy Strategy;
    GameLevel Level;
    bool SoundOn;
    int SoundsPerReveal; // for every tile of the deal
};
// GoogleTest finds this overload by the argument's type and prints the case's text on a failure;
// without it the parameter would show as raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.Case; }

class WholeGame : public ::testing::TestWithParam<SetCase> {};

TEST_P(WholeGame, EveryPairClearedEndsTheGameAfterOneRevealPerTile) {
    const SetCase& c = GetParam();
    // Each image set gets its own fixed seed, so the deals differ between sets but repeat from run
    // to run.
    Table t(Code(c.Set), Code(c.Level), Code(c.Strategy), 20 + Code(c.Set));
    t.G.Sound = c.SoundOn;
    const int n = t.G.Tiles.Count(t.G.Level);
    const auto pairs = t.Pairs();
    ASSERT_EQ(int(pairs.size()) * 2, n);
    for (size_t p = 0; p < pairs.size(); ++p) {
        SCOPED_TRACE("pair " + std::to_string(p));
        // Both tiles are revealed with no JudgePair between them, so the second reveal itself
        // makes the first tile the first pick. The single judgement afterwards covers the pair.
        for (const int i : {pairs[p].first, pairs[p].second}) {
            const Reveal r = t.B.RevealTile(i);
            ASSERT_NE(r.Face, nullptr);
            EXPECT_EQ(r.Sounds, c.SoundsPerReveal);
        }
        const PairJudgement j = t.B.JudgePair();
        // The last pair reports GameOver in place of Match, so a caller that looks only for Match
        // would miss the final pair.
        EXPECT_EQ(j.Outcome, p + 1 == pairs.size() ? JudgeOutcome::GameOver : JudgeOutcome::Match);
    }
    EXPECT_EQ(t.Count(TileState::Cleared), n);
    EXPECT_EQ(t.B.Play().intMatched, n);
    EXPECT_EQ(t.B.Play().intClicks, n);
}

// The texts contain spaces, which GoogleTest does not accept in test names, so they go through
// TestName. The expected counts show that sound off silences Alphabet but leaves Sounds with one
// start per reveal, and sound on raises that to two.
INSTANTIATE_TEST_SUITE_P(
    Sets, WholeGame,
    ::testing::Values(SetCase{"Alphabet with sound on", ImageSet::Alphabet, MatchStrategy::Direct, GameLevel::One, true, 1},
                      SetCase{"Alphabet silent", ImageSet::Alphabet, MatchStrategy::Type, GameLevel::Two, false, 0},
                      SetCase{"Math with sound on", ImageSet::Math, MatchStrategy::Type, GameLevel::Three, true, 1},
                      SetCase{"Patterns at level One", ImageSet::Patterns, MatchStrategy::Direct, GameLevel::One, true, 1},
                      SetCase{"Patterns above level One are silent", ImageSet::Patterns, MatchStrategy::Type,
                              GameLevel::Two, true, 0},
                      SetCase{"Pictures have no sound", ImageSet::Pictures, MatchStrategy::Direct, GameLevel::Three, true, 0},
                      SetCase{"Sounds with sound off still sound", ImageSet::Sounds, MatchStrategy::Direct, GameLevel::Two,
                              false, 1},
                      SetCase{"Sounds with sound on start twice and are heard once", ImageSet::Sounds,
                              MatchStrategy::Type, GameLevel::One, true, 2}),
    [](const auto& info) { return TestName(info.param.Case); });

// The preview walks the tiles in index order, one tick each, and its counter counts commands.
TEST(Preview, EachTickShowsTheNextFaceDownTileAndTurnsThePreviousBack) {
    Table t;
    t.B.StartPreview();
    EXPECT_EQ(t.B.Play().intPreviews, 1);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("tick " + std::to_string(k));
        const PreviewStep s = t.B.PreviewTick();
        EXPECT_FALSE(s.Stop);
        EXPECT_EQ(s.Show, k - 1);
        EXPECT_EQ(s.Face, t.G.Tiles.Item(k));
        // Tick 1 has nothing to turn back. From tick 2 on, the tile shown one tick earlier is
        // returned: tick 5 shows index 4 and turns back index 3.
        EXPECT_EQ(s.TurnBack, k >= 2 ? k - 2 : -1);
        EXPECT_EQ(t.B.Play().lngPreviewTile, k);
    }
    // A thirteenth tick is needed to turn back the last tile, index 11. It also sets the position
    // to 0, ready for another sweep.
    const PreviewStep last = t.B.PreviewTick();
    EXPECT_TRUE(last.Stop);
    EXPECT_EQ(last.Show, -1);
    EXPECT_EQ(last.TurnBack, 11);
    EXPECT_EQ(t.B.Play().lngPreviewTile, 0);
    // The sweep only tells the caller what to show and turn back; the board keeps these tiles
    // FaceDown throughout.
    EXPECT_EQ(t.Count(TileState::FaceDown), 12) << "the sweep changed a tile's state";
}

TEST(Preview, TheWaitingFirstPickAndClearedTilesAreNeitherShownNorTurnedBack) {
    Table t;
    const auto [a, b] = t.Pairs()[0];
    t.Click(a);
    t.Click(b);
    const int first = t.Pairs()[1].first;
    t.Click(first);
    // Thirteen ticks are as many as a sweep of the full board takes, 12 tiles and the stop. The -1
    // of a step that shows or turns back nothing cannot equal a skipped index.
    for (int p = 0; p <= 12; ++p) {
        const PreviewStep s = t.B.PreviewTick();
        for (const int skipped : {a, b, first}) {
            EXPECT_NE(s.Show, skipped);
            EXPECT_NE(s.TurnBack, skipped);
        }
    }
}

// StartPreview adds to the counter but leaves the position alone: after four ticks it is 4, and
// the next tick shows index 4 instead of starting over. Only the new game puts both back to 0.
TEST(Preview, ASecondCommandGoesOnFromWhereTheSweepIsAndBothAreCounted) {
    Table t;
    t.B.StartPreview();
    for (int k = 0; k < 4; ++k) t.B.PreviewTick();
    t.B.StartPreview();
    EXPECT_EQ(t.B.Play().lngPreviewTile, 4);
    EXPECT_EQ(t.B.Play().intPreviews, 2);
    EXPECT_EQ(t.B.PreviewTick().Show, 4);
    t.NewGame();
    EXPECT_EQ(t.B.Play().lngPreviewTile, 0);
    EXPECT_EQ(t.B.Play().intPreviews, 0);
}

TEST(Preview, ATickAfterTheGameEndedStopsWhereTheSweepWas) {
    Table t;
    t.B.PreviewTick();
    t.B.PreviewTick();
    t.G.Status = Code(GameStatus::GameOver);
    // Tile 1 was shown by the previous tick, but once the status is GameOver the step no longer
    // asks for it to be turned back, and the position stays at 2.
    const PreviewStep s = t.B.PreviewTick();
    EXPECT_TRUE(s.Stop);
    EXPECT_EQ(s.Show, -1);
    EXPECT_EQ(s.TurnBack, -1);
    EXPECT_EQ(t.B.Play().lngPreviewTile, 2);
}

struct PreviewSoundCase {
    const char* Case;
    ImageSet Set;
    GameLevel Level;
    bool SoundOn;
    bool Sounds;
};
void PrintTo(const PreviewSoundCase& c, std::ostream* os) { *os << c.Case; }
class PreviewSound : public ::testing::TestWithParam<PreviewSoundCase> {};

TEST_P(PreviewSound, TheSweepSoundsAsItsImageSetSays) {
    const PreviewSoundCase& c = GetParam();
    Table t(Code(c.Set), Code(c.Level));
    t.G.Sound = c.SoundOn;
    // Here the answer is only whether the tile sounds, not how many starts there are as for a
    // reveal. The first tick of a fresh table stands for the sweep.
    EXPECT_EQ(t.B.PreviewTick().Sounds, c.Sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, PreviewSound,
    ::testing::Values(PreviewSoundCase{"Alphabet with sound on", ImageSet::Alphabet, GameLevel::Two, true, true},
                      PreviewSoundCase{"Math silent", ImageSet::Math, GameLevel::One, false, false},
                      PreviewSoundCase{"Patterns at level One", ImageSet::Patterns, GameLevel::One, true, true},
                      PreviewSoundCase{"Patterns at level Two", ImageSet::Patterns, GameLevel::Two, true, false},
                      PreviewSoundCase{"Pictures", ImageSet::Pictures, GameLevel::One, true, false},
                      PreviewSoundCase{"Sounds with sound off", ImageSet::Sounds, GameLevel::Three, false, true}),
    [](const auto& info) { return TestName(info.param.Case); });

// Clears every pair, the clock moving on by that many seconds after the first reveal.
PairJudgement PlayToTheEnd(Table& t, int32_t seconds) {
    PairJudgement last;
    bool first = true;
    for (const auto& [a, b] : t.Pairs()) {
        t.Click(a);
        // The clock moves after the first reveal because that reveal fixes the starting time;
        // moving it earlier would shift the start as well and the game would last 0 seconds.
        if (first) t.Clock += seconds;
        first = false;
        last = t.Click(b);
    }
    return last;
}

TEST(EndOfGame, TheCountersAndTheClockFeedTheScoreAndTheVerdict) {
    Table t(Code(ImageSet::Pictures), Code(GameLevel::Two));
    ASSERT_EQ(PlayToTheEnd(t, 30).Outcome, JudgeOutcome::GameOver);
    const Judgement j = t.B.EndGame();
    EXPECT_TRUE(j.blnScored);
    // 1600 / 16 reveals gives a ratio of 100 and the time term is 87 - 30 = 57, together 157.
    // Direct Match adds no factor.
    EXPECT_EQ(j.ThisScore, 157) << "16 reveals, no preview, 30 seconds at level Two";
    EXPECT_EQ(j.HighScore, 157);
    EXPECT_EQ(j.LastScore, 0);
    EXPECT_EQ(j.verdict, Verdict::BestYet);
    EXPECT_TRUE(j.AnimationRuns);
    EXPECT_EQ(t.B.Play().Record.intLastScore, 157);
    EXPECT_EQ(t.B.Play().Record.intHighScore, 157);
    EXPECT_TRUE(t.B.Play().Record.blnHaveHigh);

    // The next game, in Type Match with a preview and 90 seconds, is judged against the record.
    t.G.Strategy = Code(MatchStrategy::Type);
    // The strategy is changed before the new game because the deal depends on it. The record must
    // outlive NewGame, as the high and last scores of 157 expected below come from the first game.
    t.NewGame();
    // No tick is needed for the preview to cost something: the command alone raises the counter,
    // which adds 4 to the 16 reveals.
    t.B.StartPreview();
    PlayToTheEnd(t, 90);
    const Judgement next = t.B.EndGame();
    // 80 - 3 = 77, and 77 times 1.1 is 84.7, which is rounded to 85.
    EXPECT_EQ(next.ThisScore, 85) << "ratio 1600 / (16 + 4) = 80, time term 87 - 90, times 1.1";
    EXPECT_EQ(next.HighScore, 157);
    EXPECT_EQ(next.LastScore, 157);
    EXPECT_EQ(next.verdict, Verdict::GotEm);
    EXPECT_FALSE(next.AnimationRuns);
}

TEST(EndOfGame, AnUnscoredGameIsJudgedWithoutTheClockAndEndsTheSeries) {
    Table t(Code(ImageSet::Alphabet), Code(GameLevel::One));
    t.G.ShowScore = false;
    // Even 5000 seconds leave the verdict at Wow, so with the score hidden the time taken has no
    // say. The record ends with neither a high score nor a scored last game.
    PlayToTheEnd(t, 5000);
    const Judgement j = t.B.EndGame();
    EXPECT_FALSE(j.blnScored);
    EXPECT_EQ(j.verdict, Verdict::Wow);
    EXPECT_TRUE(j.AnimationRuns);
    EXPECT_FALSE(t.B.Play().Record.blnHaveHigh);
    EXPECT_FALSE(t.B.Play().Record.blnScored);
}

// Six calls show the wrap from frame 3 back to 0. The last of them gave 1, so the 2 after NewGame
// is simply the next frame.
TEST(EndOfGame, TheDanceGoesRoundItsFourFramesAndNeverStartsAgain) {
    Table t;
    std::vector<int16_t> frames;
    for (int k = 0; k < 6; ++k) frames.push_back(t.B.NextWinnerFrame());
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 1, 2, 3, 0, 1}));
    t.NewGame();
    EXPECT_EQ(t.B.NextWinnerFrame(), 2) << "a new game reset the dance";
}

TEST(TypeDescriptions, OnlyTilesInPlayOfATypeMatchGameHaveOne) {
    Table t(Code(ImageSet::Patterns), Code(GameLevel::One), Code(MatchStrategy::Type));
    const auto [a, b] = t.Pairs()[0];
    const int32_t key = t.G.Tiles.Item(a + 1)->MatchKey;
    EXPECT_EQ(t.B.TypeTopic(a), key);
    t.B.RevealTile(a);
    EXPECT_EQ(t.B.TypeTopic(a), key) << "a face-up tile still tells its type";
    t.B.JudgePair();
    t.Click(b);
    EXPECT_EQ(t.B.TypeTopic(a), std::nullopt) << "a cleared tile";
    EXPECT_EQ(t.B.TypeTopic(12), std::nullopt) << "a tile off the board";
    // Only the strategy changes, with no new deal, and the tile asked about is from a pair still
    // in play. The missing topic can therefore come from nothing but Direct Match.
    t.G.Strategy = Code(MatchStrategy::Direct);
    EXPECT_EQ(t.B.TypeTopic(t.Pairs()[1].first), std::nullopt) << "Direct Match";
}

} // namespace
