#include "services/wavesamples.h"

#include <algorithm>
#include <cstdint>

namespace {

// The highest byte goes in first and is shifted up by the others: 44 AC 00 00 reads as 0xAC44,
// 44100. The caller must have checked that four bytes are there.
uint32_t ReadU32(QByteArrayView bytes, qsizetype at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

uint16_t ReadU16(QByteArrayView bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

constexpr uint16_t FormatPcm = 1;
constexpr uint32_t MaxSampleRate = 192000;

} // namespace

std::optional<WaveSamples> ParseWave(QByteArrayView image) {
    if (image.size() < 12 || image.first(4) != "RIFF" || image.sliced(8, 4) != "WAVE") return std::nullopt;

    std::optional<WaveSamples> format;
    std::optional<WaveSamples> data;
    // Chunks: a four-letter name, a 32-bit length, the body and a pad byte after an odd length.
    // Positions are 64-bit so that no length in the file can overflow them.
    int64_t at = 12;
    const int64_t size = image.size();
    while (at + 8 <= size && !(format && data)) {
        const QByteArrayView id = image.sliced(static_cast<qsizetype>(at), 4);
        const int64_t length = ReadU32(image, static_cast<qsizetype>(at + 4));
        const int64_t body = at + 8;
        if (id == "fmt " && !format) {
            if (length < 16 || body + 16 > size) return std::nullopt;
            const auto b = static_cast<qsizetype>(body);
            WaveSamples found;
            const uint16_t tag = ReadU16(image, b);
            found.channels = ReadU16(image, b + 2);
            const uint32_t rate = ReadU32(image, b + 4);
            const uint16_t blockAlign = ReadU16(image, b + 12);
            found.bitsPerSample = ReadU16(image, b + 14);
            if (tag != FormatPcm || found.channels < 1 || found.channels > 2) return std::nullopt;
            if (found.bitsPerSample != 8 && found.bitsPerSample != 16) return std::nullopt;
            if (rate < 1 || rate > MaxSampleRate) return std::nullopt;
            if (blockAlign != found.channels * found.bitsPerSample / 8) return std::nullopt;
            found.sampleRate = static_cast<int>(rate);
            format = found;
        } else if (id == "data" && !data) {
            WaveSamples found;
            found.offset = static_cast<qsizetype>(body);
            found.length = static_cast<qsizetype>(std::min(length, size - body));
            data = found;
        }
        at = body + length + (length & 1);
    }
    if (!format || !data) return std::nullopt;

    WaveSamples samples = *format;
    const qsizetype frame = samples.channels * samples.bitsPerSample / 8;
    samples.offset = data->offset;
    samples.length = data->length - data->length % frame;
    if (samples.length <= 0) return std::nullopt;
    return samples;
}
