#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Where the PCM samples of a RIFF WAVE file image lie, and how to play them.
struct WaveSamples {
    int channels = 0;      // 1 or 2
    int sampleRate = 0;    // frames per second
    int bitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    qsizetype offset = 0;  // first sample byte within the image
    qsizetype length = 0;  // sample bytes, whole frames only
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
    if (wave.channels < 1 || wave.channels > MaxPlayableChannels)
        return QStringLiteral("%1 channels, where the game plays one or two").arg(wave.channels);
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16)
        return QStringLiteral("%1-bit samples, where the game plays 8 or 16").arg(wave.bitsPerSample);
    if (wave.sampleRate < MinPlayableRate || wave.sampleRate > MaxPlayableRate)
        return QStringLiteral("%1 Hz, where the game plays %2 to %3 kHz")
            .arg(wave.sampleRate)
            .arg(MinPlayableRate / 1000)
            .arg(MaxPlayableRate / 1000);
    const qint64 frame = qint64{wave.channels} * wave.bitsPerSample / 8;
    if (wave.offset < 0 || wave.length <= 0 || wave.length % frame != 0 || wave.offset > imageBytes ||
        wave.length > imageBytes - wave.offset)
        return QStringLiteral("no whole samples inside the sound");
    return {};
}
