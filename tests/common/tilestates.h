#pragma once
// The tile states as the tests read them off the board or off the tile controls' tags.

#include "model/board.h"

#include <QString>

#include <ostream>

inline const QString FaceDownTag = TileTag(TileState::FaceDown);
inline const QString FaceUpTag = TileTag(TileState::FaceUp);
inline const QString ClearedTag = TileTag(TileState::Cleared);

inline void PrintTo(TileState s, std::ostream* os) {
    *os << (s == TileState::FaceDown ? "face down" : s == TileState::FaceUp ? "face up" : "cleared") << " (\""
        << TileTag(s).toStdString() << "\")";
}
