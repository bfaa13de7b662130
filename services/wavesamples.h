#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Where the PCM samples of a RIFF WAVE file image lie, and how to play them.
struct WaveSamples {
    int intChannels = 0;      // 1 or 2
    int intSampleRate = 0;    // frames per second
    int intBitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    qsizetype lngOffset = 0;  // first sample byte within the image
    qsizetype lngLength = 0;  // sample bytes, whole frames only
};

// The formats the sound service plays: 8- or 16-bit PCM in one or two channels at 4 to 96 kHz.
// Qt Multimedia divides by quantities made from the rate, so a rate of a few hertz kills its thread.
inline constexpr int MinPlayableRate = 4000;
inline constexpr int MaxPlayableRate = 96000;
inline constexpr int MaxPlayableChannels = 2;

// The samples of a WAVE image of uncompressed PCM; nullopt for anything that cannot be played: no
// RIFF WAVE header, no fmt chunk, a format other than PCM with 8 or 16 bits in one or two channels,
// a truncated header, or no samples. A data chunk longer than the image keeps what is present.
std::optional<WaveSamples> ParseWave(QByteArrayView image);

// Why the samples of wave cannot be played safely from an image of imageBytes bytes (a format
// outside the above, or samples not whole frames inside the image), in a few words; empty when
// they can. Every sound is asked this before it reaches the audio output, the sound module too.
inline QString UnplayableReason(const WaveSamples& wave, qsizetype imageBytes) {
    if (wave.intChannels < 1 || wave.intChannels > MaxPlayableChannels)
        return QStringLiteral("%1 channels, where the game plays one or two").arg(wave.intChannels);
    if (wave.intBitsPerSample != 8 && wave.intBitsPerSample != 16)
        return QStringLiteral("%1-bit samples, where the game plays 8 or 16").arg(wave.intBitsPerSample);
    if (wave.intSampleRate < MinPlayableRate || wave.intSampleRate > MaxPlayableRate)
        return QStringLiteral("%1 Hz, where the game plays %2 to %3 kHz")
            .arg(wave.intSampleRate)
            .arg(MinPlayableRate / 1000)
            .arg(MaxPlayableRate / 1000);
    const qint64 frame = qint64{wave.intChannels} * wave.intBitsPerSample / 8;
    if (wave.lngOffset < 0 || wave.lngLength <= 0 || wave.lngLength % frame != 0 || wave.lngOffset > imageBytes ||
        wave.lngLength > imageBytes - wave.lngOffset)
        return QStringLiteral("no whole samples inside the sound");
    return {};
}
