/*
 * Builds PCM WAVE images in memory and measures stretches of 16-bit samples. A tone starts with
 * the header, whose sizes are computed from the frame count before any sample is appended, so
 * header and samples must agree on rounding and padding. The level measurements clamp their
 * stretch to the samples there are and give 0 for an empty one. The dominant frequency is found by
 * measuring each candidate's level in turn. The searches for loud samples return the sample count
 * when nothing exceeds the threshold, so a caller must check for it before indexing.
 */
#include "tests/services/wavetools.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void AppendU32(QByteArray& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendU16(QByteArray& bytes, uint16_t value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

} // namespace

QByteArray WaveHeader(int channels, int sampleRate, int bits, uint32_t dataBytes) {
    QByteArray bytes("RIFF");
    // 36 is 4 for "WAVE", 24 for the fmt chunk and 8 for the data chunk's header. The pad byte
    // after odd data counts here but not in the data chunk's own size: 8269 bytes of data give
    // 8306.
    AppendU32(bytes, 36 + dataBytes + (dataBytes & 1));
    bytes.append("WAVEfmt ");
    AppendU32(bytes, 16);
    AppendU16(bytes, 1);
    AppendU16(bytes, static_cast<uint16_t>(channels));
    AppendU32(bytes, static_cast<uint32_t>(sampleRate));
    AppendU32(bytes, static_cast<uint32_t>(sampleRate * channels * bits / 8));
    AppendU16(bytes, static_cast<uint16_t>(channels * bits / 8));
    AppendU16(bytes, static_cast<uint16_t>(bits));
    bytes.append("data");
    AppendU32(bytes, dataBytes);
    return bytes;
}

QByteArray ToneWave(double frequency, double seconds, int sampleRate, int bits, int channels) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels * bits / 8);
    QByteArray bytes = WaveHeader(channels, sampleRate, bits, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // At 0.8 of full scale the peaks stay clear of clipping: 8-bit samples run from 26 to 230
        // around 128, 16-bit ones to about 26214 either side of 0.
        const double s = 0.8 * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
        // Each channel gets the same value, interleaved frame by frame.
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                bytes.append(static_cast<char>(static_cast<uint8_t>(std::lround(128 + 127 * s))));
            } else {
                AppendU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * s))));
            }
        }
    }
    // The header has already counted this byte in the RIFF size.
    if (dataBytes & 1) bytes.append('\0');
    return bytes;
}

double ToneLevel(const std::vector<int16_t>& samples, int sampleRate, double frequency, size_t from, size_t count) {
    const size_t end = std::min(samples.size(), from + count);
    // Also keeps the division by end - from below from dividing by zero.
    if (from >= end) return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double previous = 0;
    double beforePrevious = 0;
    for (size_t i = from; i < end; ++i) {
        // The Goertzel recurrence needs just the last two values, so one frequency is measured
        // without a full transform.
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A sine of amplitude A over N samples yields a magnitude near A * N / 2, which 2 / N turns
    // back into A. Rounding can leave the power slightly below zero, hence the max before the
    // root.
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(end - from);
}

double DominantFrequency(const std::vector<int16_t>& samples, int sampleRate, const std::vector<double>& candidates,
                         size_t from, size_t count) {
    double best = 0;
    // Below any real level, so the first candidate is taken even in silence. On a tie the earlier
    // candidate stays, and an empty list gives 0.
    double bestLevel = -1;
    for (const double frequency : candidates) {
        const double level = ToneLevel(samples, sampleRate, frequency, from, count);
        if (level > bestLevel) {
            bestLevel = level;
            best = frequency;
        }
    }
    return best;
}

double RmsLevel(const std::vector<int16_t>& samples, size_t from, size_t count) {
    const size_t end = std::min(samples.size(), from + count);
    if (from >= end) return 0;
    double sum = 0;
    // Summed as double, so a long loud stretch cannot overflow an integer.
    for (size_t i = from; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - from));
}

size_t LastLoudSample(const std::vector<int16_t>& samples, size_t from, int threshold) {
    // i stays one above the index being looked at, so the unsigned counter can stop at from even
    // when that is 0. samples[from] itself is still examined.
    for (size_t i = samples.size(); i > from; --i)
        if (std::abs(static_cast<int>(samples[i - 1])) > threshold) return i - 1;
    return samples.size();
}

size_t FirstLoudSample(const std::vector<int16_t>& samples, size_t from, int threshold) {
    // A from beyond the end skips the loop and gives the same result as finding nothing loud.
    for (size_t i = from; i < samples.size(); ++i)
        if (std::abs(static_cast<int>(samples[i])) > threshold) return i;
    return samples.size();
}
