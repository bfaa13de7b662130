#pragma once

#include "model/game.h"
#include "model/score.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Where a tile of the board stands. Each tile control carries the number as its text tag.
enum class TileState : int { Cleared = 0, FaceDown = 1, FaceUp = 2 };

// The tag text of a state: "0", "1" or "2".
QString TileTag(TileState state);

// The state of play of one board.
struct PlayState {
    int32_t lngFirstPick = -1;   // tile number of the face-up tile waiting for its partner; -1 for none
    int32_t lngLastPick = 0;     // tile number revealed last; 0 before the first reveal
    int16_t intMatched = 0;      // tiles cleared in this game
    int32_t dteStarted = 0;      // time of day of the game's first reveal
    int64_t intClicks = 0;       // reveals in this game
    int16_t intPreviews = 0;     // previews started in this game
    int32_t lngPreviewTile = 0;  // the tile index the preview's next tick shows
    int16_t intTopTile = 0;      // the highest tile index on the board; 0 before the first layout
    ScoreRecord Record;          // kept across games for as long as the program runs
    int16_t intWinnerFrame = 0;  // the frame of the game-over dance the next tick shows
};

enum class JudgeOutcome { Nothing, FirstPick, Match, Mismatch, GameOver };

// What a release judged. First and Second are the tile indexes of the pair, the first pick first.
struct PairJudgement {
    JudgeOutcome Outcome = JudgeOutcome::Nothing;
    int32_t First = -1;
    int32_t Second = -1;
};

// What a press revealed: the tile now face up, and how often its sound is to be started.
struct Reveal {
    const Tile* Face = nullptr;   // nullptr: nothing was revealed
    int32_t Index = -1;
    int Sounds = 0;               // 0, 1 or 2: a Sounds tile with the sound option on starts twice
    PairJudgement Pending;        // a pair judged first, when the last reveal's release was never judged
};

// What one tick of the preview does to the board's pictures.
struct PreviewStep {
    bool Stop = false;            // the timer goes off
    int32_t TurnBack = -1;        // the tile index that shows its face-down picture again; -1 for none
    int32_t Show = -1;            // the tile index that shows its face; -1 for none
    const Tile* Face = nullptr;   // the tile shown
    bool Sounds = false;          // its sound is started
};

// The rules of play over the tiles of one game: which tile is face up, cleared or face down,
// the picks, the counters of the score, the preview's place and the end of the game. It reads
// the player's choices and the deal from the Game it is given. It draws nothing, plays nothing
// and never waits: the window asks it, then shows, sounds and pauses.
class Board {
public:
    explicit Board(const Game& game, std::function<int32_t()> timeOfDay = {});

    // The state of tile index i; a tile that is not on the board is out of play (Cleared).
    TileState State(int32_t index) const;
    // Whether tile index i is on the board (holds a state).
    bool OnBoard(int32_t index) const { return index >= 0 && index < TileCount(); }
    // Tiles on the board: those of the last layout, or none before the first.
    int32_t TileCount() const { return static_cast<int32_t>(tiles.size()); }
    const PlayState& Play() const { return st; }

    // A new game: no pick waits, and the counters and the preview's place start again.
    void NewGame();
    // Lays out the board for that many tiles of a level (Tiles.Count), every one face down. The
    // two designed tile controls always exist, so a level without tiles still has two on the
    // board. Returns the highest tile index before the layout (1 at the first layout).
    int16_t LayOut(int16_t levelTiles);

    // A press on tile index i. When the tile revealed last is still face up with its release
    // never judged (the release came with a modifier held), that pair is judged first.
    Reveal RevealTile(int32_t index);
    // Whether a release now judges something: the tile revealed last is face up and is not the
    // waiting first pick.
    bool ReleasePending() const;
    // Whether a release now judges a pair, two tiles face up; the window pauses first.
    bool PairUp() const { return ReleasePending() && st.lngFirstPick != -1; }
    // A release: the tile revealed last becomes the first pick, or the pair is cleared (a match)
    // or turned face down again.
    PairJudgement JudgePair();

    // The Preview command: counted for the score.
    void StartPreview();
    // One tick of the preview sweep.
    PreviewStep PreviewTick();

    // The end of the game: the score (when scoring is on, with the time of day now) and the verdict.
    Judgement EndGame();
    // The frame of the game-over dance to show, 0 to 3, or -1; the next tick shows the next.
    int16_t NextWinnerFrame();

    // The help topic of a tile's type, asked for with a modifier-press: in Type Match, for a
    // tile in play that was dealt; none otherwise.
    std::optional<int32_t> TypeTopic(int32_t index) const;

private:
    int32_t TimeOfDay() const { return timeOfDay ? timeOfDay() : 0; }
    void Set(int32_t index, TileState s);

    const Game& game;
    std::function<int32_t()> timeOfDay;
    PlayState st;
    std::vector<TileState> tiles;
};
