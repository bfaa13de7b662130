#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

// The game's codes by name. Game keeps them as plain 16-bit numbers, so that a value read from
// a damaged settings file is kept, shown and saved back as it came; code compares it by name.

enum class ImageSet : int16_t { Alphabet = 1, Math = 2, Patterns = 3, Pictures = 4, Sounds = 5 };
enum class GameLevel : int16_t { One = 1, Two = 2, Three = 3 };
enum class MatchStrategy : int16_t { Direct = 1, Type = 2 };
enum class GameStatus : int16_t { GameOver = 0, InPlay = 1 };

// The help topics the program asks for by itself; tile types are their pair's match key.
enum class HelpTopic : int16_t {
    Overview = 51,
    Images = 52,
    Levels = 53,
    Strategies = 54,
    Previewing = 55,
    Speed = 56,
    TypeMatching = 57,
    About = 58,
    Copyright = 60,
    NoSounds = 61,
    LevelOneUnscored = 63,
};

template <class E>
concept GameCode = std::same_as<E, ImageSet> || std::same_as<E, GameLevel> || std::same_as<E, MatchStrategy> ||
                   std::same_as<E, GameStatus> || std::same_as<E, HelpTopic>;

// The number a code is stored as.
template <GameCode E>
constexpr int16_t Code(E e) {
    return static_cast<int16_t>(e);
}

// A stored number against a named code: `Image == ImageSet::Sounds`.
template <GameCode E>
constexpr bool operator==(int16_t value, E e) {
    return value == Code(e);
}
