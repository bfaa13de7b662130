#pragma once

#include <cstdint>
#include <vector>

// The loudness measure the built-in sounds are levelled with, so that the voice is as loud as a
// tile: the loudest 0.4 s of a sound (the whole sound when shorter), weighted as the ear weighs
// frequencies (the K curve of broadcast loudness meters), in dB relative to a full-scale 1 kHz
// sine (which reads about -3 dB). Samples run from -1 to 1.
double SoundLoudness(const std::vector<float>& samples, int rate);

// Every built-in sound comes out at this loudness, its peaks held under the ceiling.
inline constexpr double BuiltInLoudness = -11.0;
inline constexpr double BuiltInCeiling = 0.95;

// The samples with the quiet before their first sound (flite begins every text with about 0.2 s of
// it) cut down to 10 ms, so that the voice is heard at once; samples with no sound are kept whole.
// A sound is a sample above 1% of full scale.
std::vector<int16_t> WithShortLead(std::vector<int16_t> samples, int rate);

// The samples brought to a loudness by one gain, their peaks held under the ceiling by a smooth
// gain that dips over 8 ms either side of each peak that is too high. Silence stays silent.
std::vector<int16_t> LevelledSpeech(const std::vector<int16_t>& samples, int rate, double loudness = BuiltInLoudness,
                                    double ceiling = BuiltInCeiling);
