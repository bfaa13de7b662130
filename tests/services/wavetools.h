#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

// WAVE images and the analysis of recorded sound for the sound tests.

// The RIFF header, fmt chunk and data chunk header of a PCM WAVE image with dataBytes of samples.
QByteArray WaveHeader(int channels, int sampleRate, int bits, uint32_t dataBytes);

// A whole WAVE image of a steady sine tone, 8-bit unsigned mono unless told otherwise.
QByteArray ToneWave(double frequency, double seconds, int sampleRate = 11025, int bits = 8, int channels = 1);

// The strength of one frequency in samples[from, from + count) (Goertzel), scaled to the amplitude.
double ToneLevel(const std::vector<int16_t>& samples, int sampleRate, double frequency, size_t from, size_t count);

// Of the candidate frequencies, the one strongest in that stretch.
double DominantFrequency(const std::vector<int16_t>& samples, int sampleRate, const std::vector<double>& candidates,
                         size_t from, size_t count);

// The root mean square level of samples[from, from + count).
double RmsLevel(const std::vector<int16_t>& samples, size_t from, size_t count);

// The index of the first sample at or after from whose magnitude exceeds threshold, or samples.size().
size_t FirstLoudSample(const std::vector<int16_t>& samples, size_t from, int threshold);

// The index of the last sample after from whose magnitude exceeds threshold, or samples.size().
size_t LastLoudSample(const std::vector<int16_t>& samples, size_t from, int threshold);
