/*
 * Keeps the state of the tiles in a memory game and decides what each pick, release, preview tick
 * and game end does to it, handing the outcome back as small result structs. NewGame clears the
 * counters and LayOut turns the tiles face down. RevealTile then turns one up and JudgePair
 * settles it as a first pick, match or mismatch. Indexes into the board start at 0, while stored
 * picks and dealt tiles are numbered from 1.
 */
#include "model/board.h"

#include "model/codes.h"
#include "model/rules.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

QString TileTag(TileState state) {
    static const std::array<QString, 3> Tags = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const int i = static_cast<int>(state);
    Q_ASSERT(i >= 0 && i <= 2);
    return Tags[static_cast<size_t>(i)];
}

Board::Board(const Game& g, std::function<int32_t()> clock) : game(g), timeOfDay(std::move(clock)) {}

// An index off the board reads as cleared, so callers treat it as a tile that can't be picked or
// previewed.
TileState Board::State(int32_t index) const {
    return OnBoard(index) ? tiles[static_cast<size_t>(index)] : TileState::Cleared;
}

void Board::Set(int32_t index, TileState s) {
    Q_ASSERT(OnBoard(index)); // only picks, which are on the board, change state
    if (OnBoard(index)) tiles[static_cast<size_t>(index)] = s;
}

void Board::NewGame() {
    st.lngFirstPick = -1;
    st.intMatched = 0;
    st.intClicks = 0;
    st.intPreviews = 0;
    st.lngPreviewTile = 0;
}

// Returns the previous top index, 1 on the first call. Twelve tiles give top index 11 and twelve
// states; the top never falls below 1, so at least two states exist.
int16_t Board::LayOut(int16_t levelTiles) {
    if (st.intTopTile == 0) st.intTopTile = 1;
    const int16_t before = st.intTopTile;
    st.intTopTile = static_cast<int16_t>(std::max<int32_t>(int32_t{levelTiles} - 1, 1));
    tiles.assign(static_cast<size_t>(st.intTopTile) + 1, TileState::FaceDown);
    return before;
}

// Judging a first pick makes both picks equal, and judging a pair leaves the last tile cleared or
// face down, so no pick is judged twice.
bool Board::ReleasePending() const {
    return st.lngLastPick != st.lngFirstPick && State(st.lngLastPick - 1) == TileState::FaceUp;
}

Reveal Board::RevealTile(int32_t index) {
    Reveal r;
    // A pick still waiting for its release is settled first, otherwise the new pick would
    // overwrite lngLastPick and it would never be judged.
    if (ReleasePending()) r.Pending = JudgePair();

    const int32_t number = index + 1;
    if (number == st.lngFirstPick) return r;
    if (!OnBoard(index) || State(index) != TileState::FaceDown) return r;
    const Tile* dealt = game.Tiles.Item(number);
    if (!dealt) return r; // a board laid out for more tiles than were dealt

    st.lngLastPick = number;
    Set(index, TileState::FaceUp);
    r.Face = dealt;
    r.Index = index;
    r.Sounds = (ImageSetOf(game.Image).RevealAlwaysSounds ? 1 : 0) + (game.Sound && !dealt->SoundName.isEmpty() ? 1 : 0);
    ++st.intClicks;
    // The scoring time runs from the first tile turned, not from the deal.
    if (st.intClicks == 1) st.dteStarted = TimeOfDay();
    return r;
}

PairJudgement Board::JudgePair() {
    PairJudgement j;
    if (!ReleasePending()) return j;
    if (st.lngFirstPick == -1) {
        st.lngFirstPick = st.lngLastPick;
        j.Outcome = JudgeOutcome::FirstPick;
        j.First = st.lngFirstPick - 1;
        return j;
    }

    j.First = st.lngFirstPick - 1;
    j.Second = st.lngLastPick - 1;
    const Tile* first = game.Tiles.Item(st.lngFirstPick);
    const Tile* second = game.Tiles.Item(st.lngLastPick);
    if (first && second && first->MatchKey == second->MatchKey) {
        Set(j.First, TileState::Cleared);
        Set(j.Second, TileState::Cleared);
        st.intMatched = static_cast<int16_t>(st.intMatched + 2);
        j.Outcome = st.intMatched == game.Tiles.Count(game.Level) ? JudgeOutcome::GameOver : JudgeOutcome::Match;
    } else {
        Set(j.First, TileState::FaceDown);
        Set(j.Second, TileState::FaceDown);
        j.Outcome = JudgeOutcome::Mismatch;
    }
    // Both outcomes of a pair end here, so the next pick counts as a first one.
    st.lngFirstPick = -1;
    return j;
}

void Board::StartPreview() { st.intPreviews = static_cast<int16_t>(st.intPreviews + 1); }

// A sweep of n tiles takes n + 1 ticks: with 12, ticks at 0 to 11 each show a tile and the one at
// 12 only turns back tile 11 and stops. Tile states stay unchanged, so a tile the player has
// picked meanwhile is not turned back.
PreviewStep Board::PreviewTick() {
    PreviewStep step;
    if (game.Status != GameStatus::InPlay) {
        step.Stop = true;
        return step;
    }
    const int32_t p = st.lngPreviewTile;
    const int32_t n = game.Tiles.Count(game.Level);
    if (p > 0 && State(p - 1) == TileState::FaceDown) step.TurnBack = p - 1;
    if (p < n && OnBoard(p) && State(p) == TileState::FaceDown) {
        if (const Tile* dealt = game.Tiles.Item(p + 1)) {
            step.Show = p;
            step.Face = dealt;
            step.Sounds = PreviewSounds(game.Image, game.Level, game.Sound);
        }
    }
    st.lngPreviewTile = p + 1;
    if (p + 1 > n) {
        step.Stop = true;
        st.lngPreviewTile = 0;
    }
    return step;
}

Judgement Board::EndGame() {
    ScoreRecord& rec = st.Record;
    rec.blnScored = game.ShowScore;
    int16_t score = 0;
    if (rec.blnScored) {
        const ScoreInputs in{game.Tiles.Count(game.Level), st.intClicks, st.intPreviews, st.dteStarted,
                             TimeOfDay(),                  game.Level,   game.Strategy};
        score = ScoreGame(in);
    }
    // An unscored game is judged too, with score 0, and its record replaces the old one.
    const Judgement j = JudgeGame(rec.blnScored, score, rec);
    rec = j.NewRecord;
    return j;
}

// Frames run 0, 1, 2, 3 and back to 0; a value outside that range gives -1 and stays as it is.
int16_t Board::NextWinnerFrame() {
    const int16_t frame = st.intWinnerFrame;
    if (frame < 0 || frame > 3) return -1;
    st.intWinnerFrame = static_cast<int16_t>((frame + 1) % 4);
    return frame;
}

std::optional<int32_t> Board::TypeTopic(int32_t index) const {
    if (game.Strategy != MatchStrategy::Type) return std::nullopt;
    if (!OnBoard(index) || State(index) == TileState::Cleared) return std::nullopt;
    const Tile* dealt = game.Tiles.Item(index + 1);
    if (!dealt) return std::nullopt;
    return dealt->MatchKey;
}
