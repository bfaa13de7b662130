#pragma once

#include "services/wavesamples.h"

#include <QtGlobal>
#include <array>

// What an own set may hold. Every outside file is measured against these before it is trusted.
namespace OwnSetLimits {
constexpr int MinPairs = 6;   // the smallest board
constexpr int MaxPairs = 60;
constexpr int MaxSetName = 40;
constexpr int MaxWord = 24;   // characters as a reader counts them
constexpr int MaxSpokenName = 60;
constexpr int MaxDescription = 150;
// A character as a reader counts it may be a letter with accents or an emoji of several code
// points; a text may hold on average this many code points and UTF-8 bytes for each character it
// may have, so that a letter under thousands of marks is refused before anything draws or says it.
constexpr int CodePointsPerCharacter = 8;
constexpr int BytesPerCharacter = 24;
constexpr int MaxStem = 32;
constexpr int MaxManifestDepth = 5;             // set, pairs, pair, cards, card
constexpr qint64 MaxManifestBytes = 256 * 1024;
constexpr qint64 MaxPictureFileBytes = 512 * 1024; // one prepared tile picture
constexpr int MaxSoundSeconds = 10;
constexpr int MinSoundRate = MinPlayableRate; // the rates, channels and sample sizes the sound service plays
constexpr int MaxSoundRate = MaxPlayableRate;
constexpr int MaxSoundChannels = MaxPlayableChannels;
constexpr int MaxSourceChannels = 8; // a chosen sound file, mixed down to one channel
constexpr qint64 MaxSoundFileBytes = 2 * 1024 * 1024; // ten seconds of 16-bit mono at up to 96 kHz
constexpr int MaxArchiveFiles = 1 + 3 * (2 * MaxPairs + 1);  // manifest, three sizes of each picture and the icon
constexpr qint64 MaxArchiveBytes = 64 * 1024 * 1024;    // the .twindle file itself and all it unpacks to
constexpr qint64 MaxSourcePixels = 100'000'000;         // a picture chosen for a card
constexpr qint64 MaxSourceSvgBytes = 4 * 1024 * 1024;

// The most a text of a set may hold, counted three ways.
struct TextLimit {
    int Characters; // as a reader counts them: an accented letter or a family emoji is one
    int CodePoints;
    int Bytes;      // in UTF-8, as the manifest stores it
};
constexpr TextLimit LimitOf(int characters) {
    return {characters, characters * CodePointsPerCharacter, characters * BytesPerCharacter};
}
constexpr TextLimit SetNameLimit = LimitOf(MaxSetName);
constexpr TextLimit WordLimit = LimitOf(MaxWord);
constexpr TextLimit SpokenNameLimit = LimitOf(MaxSpokenName);
constexpr TextLimit DescriptionLimit = LimitOf(MaxDescription);
} // namespace OwnSetLimits

// The tile sizes in device pixels at every scale the game's window supports (1, 1.5 and 2).
constexpr std::array<int, 3> OwnTileSizes{72, 108, 144};
