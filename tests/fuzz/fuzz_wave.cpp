// WAVE images of any shape: what ParseWave accepts must be a sample range that lies inside the
// image, starts right after a "data" chunk header and holds whole frames of a playable format.
#include "services/wavesamples.h"
#include "tests/fuzz/propertycheck.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr PropertyCheck Check{"wave"};

bool SameFormat(const WaveSamples& a, const WaveSamples& b) {
    return a.channels == b.channels && a.sampleRate == b.sampleRate && a.bitsPerSample == b.bitsPerSample;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto samples = ParseWave(image);
    if (!samples) return 0;

    Check(samples->channels == 1 || samples->channels == 2, "one or two channels");
    Check(samples->bitsPerSample == 8 || samples->bitsPerSample == 16, "8 or 16 bits");
    Check(samples->sampleRate >= 1 && samples->sampleRate <= 192000, "a rate the sound device can take");
    const qsizetype frame = samples->channels * samples->bitsPerSample / 8;
    Check(samples->offset >= 20 && samples->length > 0, "samples after the RIFF and chunk headers");
    Check(samples->offset <= image.size() - samples->length, "the samples lie inside the image");
    Check(samples->length % frame == 0, "whole frames only");
    Check(image.sliced(samples->offset - 8, 4) == "data", "the samples follow a data chunk header");

    // Bytes after the image can only add samples to a data chunk that was cut off.
    QByteArray longer = image.toByteArray();
    longer.append(QByteArray(7, '\x80'));
    const auto extended = ParseWave(longer);
    Check(extended.has_value(), "more bytes after a playable image keep it playable");
    Check(SameFormat(*extended, *samples) && extended->offset == samples->offset, "more bytes keep format and place");
    Check(extended->length >= samples->length && extended->length <= samples->length + 7 + frame - 1,
          "more bytes add at most them to a frame that was cut off");

    // Cutting the last sample byte off gives the same format and place, or nothing at all when
    // the format followed the samples.
    const auto shorter = ParseWave(image.first(samples->offset + samples->length - 1));
    if (shorter) {
        Check(SameFormat(*shorter, *samples) && shorter->offset == samples->offset, "a shorter image keeps format and place");
        Check(shorter->length == samples->length - frame, "a shorter image loses the cut frame only");
    }
    return 0;
}
