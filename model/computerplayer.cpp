/*
 * Picks tiles for the computer from reported faces and a table of tile states. Saw fills two maps:
 * known, the memory that can fail, and showing, which serves only to name the tile face up now.
 * Choose reads both, so a revealed tile must reach Saw first; a face-up tile without an entry is
 * passed over and the choice is made as for a first pick.
 */
#include "model/computerplayer.h"

#include <algorithm>
#include <cmath>

ComputerPlayer::ComputerPlayer(ComputerStrength s, std::unique_ptr<RandomSource> rnd)
    : strength(s), chance(rnd ? std::move(rnd) : MakeClockRandomSource()) {}

// Both maps are keyed by tile index, so an entry left from the last deal would give a new tile the
// wrong key.
void ComputerPlayer::NewGame() {
    known.clear();
    showing.clear();
}

void ComputerPlayer::Saw(int32_t index, const Tile& face) {
    showing[index] = face.MatchKey;
    // A draw of 0.5 is remembered at Medium (0.6) but not at Weak (0.25). A failed draw leaves an
    // earlier memory in place.
    if (chance->Next() < StrengthOf(strength).Remembers) known[index] = face.MatchKey;
}

int32_t ComputerPlayer::Any(const std::vector<int32_t>& tiles) {
    const auto n = static_cast<double>(tiles.size());
    // Needs a non-empty list. Five tiles and a draw of 0.5 give index 2; the clamp holds a draw of
    // 1.0 at 4.
    const auto at = static_cast<size_t>(std::clamp(std::floor(chance->Next() * n), 0.0, n - 1));
    return tiles[at];
}

int32_t ComputerPlayer::Choose(const std::vector<TileState>& table) {
    const auto state = [&](int32_t i) {
        return i < std::ssize(table) ? table[static_cast<size_t>(i)] : TileState::Cleared;
    };
    // A cleared tile is out of play for good: nothing to remember of it.
    std::erase_if(known, [&](const auto& entry) { return state(entry.first) == TileState::Cleared; });

    std::vector<int32_t> faceDown;
    std::vector<int32_t> unknown;
    std::optional<int32_t> up; // the match key of the tile face up now, waiting for its partner
    for (int32_t i = 0; i < std::ssize(table); ++i) {
        if (table[static_cast<size_t>(i)] == TileState::FaceDown) {
            faceDown.push_back(i);
            if (!known.contains(i)) unknown.push_back(i);
        } else if (table[static_cast<size_t>(i)] == TileState::FaceUp && showing.contains(i)) {
            up = showing.at(i);
        }
    }
    if (faceDown.empty()) return -1;

    if (up) {
        // The face-up tile may be in known under the same key; the state test keeps it from being
        // chosen as its own partner.
        for (const auto& [index, key] : known)
            if (key == *up && state(index) == TileState::FaceDown) return index;
    } else {
        std::map<int32_t, int32_t> firstOfKey;
        for (const auto& [index, key] : known) {
            if (state(index) != TileState::FaceDown) continue;
            // With keys 7, 9, 7 known for tiles 2, 5, 8 this returns 2; once 2 is up, the next
            // call finds 8.
            if (const auto mate = firstOfKey.find(key); mate != firstOfKey.end()) return mate->second;
            firstOfKey.emplace(key, index);
        }
    }
    return Any(unknown.empty() ? faceDown : unknown);
}

std::vector<TileState> TableOf(const Board& board) {
    std::vector<TileState> table(static_cast<size_t>(board.TileCount()));
    for (int32_t i = 0; i < board.TileCount(); ++i)
        table[static_cast<size_t>(i)] = board.State(i);
    return table;
}
