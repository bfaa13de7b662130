#pragma once
// A board dealt for play by several players: the turns follow every judgement, and every face a
// press turns up is shown to the computers watching, as the window shows it to everyone.

#include "model/board.h"
#include "model/codes.h"
#include "model/computerplayer.h"
#include "model/turns.h"
#include "tests/common/decks.h"

#include <map>
#include <memory>
#include <vector>

struct PlayTable {
    Game G;
    Board B{G};
    Turns T;
    std::vector<ComputerPlayer*> Watchers;
    std::map<int32_t, int> Shown; // how often each tile was turned face up

    PlayTable(std::unique_ptr<RandomSource> deck, int players) : T(players) {
        G.Image = Code(ImageSet::Pictures);
        G.Level = Code(GameLevel::One);
        G.Strategy = Code(MatchStrategy::Direct);
        G.Speed = 500;
        G.ShowScore = true;
        G.Tiles.UseRandomSource(std::move(deck));
        NewGame();
    }
    void NewGame() {
        G.Status = Code(GameStatus::InPlay);
        B.NewGame();
        B.LayOut(G.Tiles.Count(G.Level));
        G.Tiles.InitPictures(G.Level, G.Strategy);
        T.NewGame();
        Shown.clear();
        for (ComputerPlayer* c : Watchers)
            c->NewGame();
    }
    int32_t Key(int32_t index) const { return G.Tiles.Item(index + 1)->MatchKey; }

    // A press and a release without modifiers on tile index i.
    PairJudgement Press(int32_t i) {
        const Reveal r = B.RevealTile(i);
        T.Follow(r);
        if (r.Face) {
            ++Shown[r.Index];
            for (ComputerPlayer* c : Watchers)
                c->Saw(r.Index, *r.Face);
        }
        const PairJudgement j = B.JudgePair();
        T.Follow(j);
        return j;
    }
    // One turn of two picks.
    PairJudgement PlayPair(int32_t a, int32_t b) {
        Press(a);
        return Press(b);
    }
    // One turn of the computer: two picks of its own choosing.
    PairJudgement ComputerTurn(ComputerPlayer& c) {
        Press(c.Choose(TableOf(B)));
        return Press(c.Choose(TableOf(B)));
    }
    // Tile indexes still face down, in order.
    std::vector<int32_t> FaceDown() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < B.TileCount(); ++i)
            if (B.State(i) == TileState::FaceDown) out.push_back(i);
        return out;
    }
};
