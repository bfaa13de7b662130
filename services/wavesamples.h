#pragma once

#include <QByteArrayView>
#include <optional>

// Where the PCM samples of a RIFF WAVE file image lie, and how to play them.
struct WaveSamples {
    int intChannels = 0;      // 1 or 2
    int intSampleRate = 0;    // frames per second
    int intBitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    qsizetype lngOffset = 0;  // first sample byte within the image
    qsizetype lngLength = 0;  // sample bytes, whole frames only
};

// The samples of a WAVE image of uncompressed PCM; nullopt for anything that cannot be played: no
// RIFF WAVE header, no fmt chunk, a format other than PCM with 8 or 16 bits in one or two channels,
// a truncated header, or no samples. A data chunk longer than the image keeps what is present.
std::optional<WaveSamples> ParseWave(QByteArrayView image);
