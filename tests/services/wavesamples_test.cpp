// Reading the samples out of WAVE images, good and broken.
#include "services/wavesamples.h"
#include "tests/common/testname.h"
#include "tests/services/wavetools.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Writes the value lowest byte first, the byte order RIFF uses for numbers: 11025 is 0x2B11 and
// becomes 11 2B 00 00.
QByteArray U32(uint32_t value) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// Keeps the low two of the four little-endian bytes, which is the same number in 16 bits.
QByteArray U16(uint16_t value) { return U32(value).first(2); }

// Without statedSize the chunk is well formed: the size field holds the body's real size, and an
// odd body gets a pad byte that the size does not count. "abc" so takes 4 + 4 + 3 + 1 = 12 bytes
// with a size of 3. A statedSize is written as given, however wrong, and then no pad byte is
// added.
QByteArray Chunk(const char* id, const QByteArray& body, std::optional<uint32_t> statedSize = std::nullopt) {
    QByteArray bytes(id, 4);
    bytes += U32(statedSize.value_or(static_cast<uint32_t>(body.size())));
    bytes += body;
    if (!statedSize && body.size() % 2 == 1) bytes.append('\0');
    return bytes;
}

// A fmt chunk body: tag, channels, rate, byte rate, block align, bits.
QByteArray Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, std::optional<uint16_t> align = {}) {
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. For 4-bit mono the division yields 0, so
    // that case passes its own align of 1, and another passes 4 to contradict the format.
    const uint16_t blockAlign = align.value_or(static_cast<uint16_t>(channels * bits / 8));
    QByteArray body;
    body += U16(tag);
    body += U16(channels);
    body += U32(rate);
    body += U32(rate * blockAlign);
    body += U16(blockAlign);
    body += U16(bits);
    return body;
}

// The RIFF size counts "WAVE" and the chunks but not the eight bytes before them, hence the 4.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

// Takes 24 bytes, 8 of header and 16 of body. With the 12 bytes of RIFF header before it and 8 of
// data header after it, the samples start at 44.
const QByteArray Mono8 = Chunk("fmt ", Format(1, 1, 11025, 8));
const QByteArray Samples100(100, '\x80');

// The last four fields are compared only when plays is true, so a refused image can leave them at
// their defaults.
struct WaveCase {
    std::string what;
    QByteArray image;
    bool plays;
    int channels = 1;
    int bits = 8;
    qsizetype offset = 0;
    qsizetype length = 0;
};

// GoogleTest prints a failing parameter through this, so the case's name appears instead of the
// image's bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }

class WaveParserTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveParserTest, FindsTheSamplesOrRefusesTheImage) {
    const WaveCase& c = GetParam();
    const auto samples = ParseWave(c.image);
    ASSERT_EQ(samples.has_value(), c.plays) << (c.plays ? "a playable sound was refused" : "a broken sound was accepted");
    if (!samples) return;
    EXPECT_EQ(samples->channels, c.channels);
    EXPECT_EQ(samples->bitsPerSample, c.bits);
    EXPECT_EQ(samples->sampleRate, 11025);
    EXPECT_EQ(samples->offset, c.offset);
    EXPECT_EQ(samples->length, c.length);
}

// 0.75 s at 11025 Hz rounds to 8269 frames, an odd number of bytes, so a pad byte ends the image.
// The length expected below is therefore the size less 45: 44 bytes of header and that pad byte.
const QByteArray Tone = ToneWave(220, 0.75);

// Offsets count from the start of the image. Two extra fmt bytes move the samples from 44 to 46; a
// LIST chunk of three bytes takes 12 with its pad, giving 12 + 24 + 12 + 8 = 56; with data first
// they start at 12 + 8 = 20. A stated size of 5000 is cut to the bytes present, and 101 bytes of
// 16-bit mono to 100, as half a sample cannot be played.
INSTANTIATE_TEST_SUITE_P(
    Images, WaveParserTest,
    ::testing::Values(
        WaveCase{"a tile's note, 8-bit mono", Tone, true, 1, 8, 44, Tone.size() - 45},
        WaveCase{"16-bit stereo", Riff(Chunk("fmt ", Format(1, 2, 11025, 16)) + Chunk("data", QByteArray(400, 1))),
                 true, 2, 16, 44, 400},
        WaveCase{"a longer fmt chunk", Riff(Chunk("fmt ", Format(1, 1, 11025, 8) + QByteArray(2, 0)) + Chunk("data", Samples100)),
                 true, 1, 8, 46, 100},
        WaveCase{"an odd-sized chunk and its pad byte before the samples",
                 Riff(Mono8 + Chunk("LIST", "abc") + Chunk("data", Samples100)), true, 1, 8, 56, 100},
        WaveCase{"an odd number of samples", Riff(Mono8 + Chunk("data", QByteArray(101, '\x80')) + Chunk("LIST", "abcd")),
                 true, 1, 8, 44, 101},
        WaveCase{"the samples before the format", Riff(Chunk("data", Samples100) + Mono8), true, 1, 8, 20, 100},
        WaveCase{"samples said to be longer than the file", Riff(Mono8 + Chunk("data", Samples100, 5000)), true, 1, 8, 44, 100},
        WaveCase{"a cut-off last 16-bit frame", Riff(Chunk("fmt ", Format(1, 1, 11025, 16)) + Chunk("data", QByteArray(101, 1), 5000)),
                 true, 1, 16, 44, 100},
        WaveCase{"nothing at all", QByteArray(), false},
        WaveCase{"not a RIFF file", "RIFX" + Tone.sliced(4), false},
        WaveCase{"a RIFF file that is no WAVE", Tone.first(8) + "AVI " + Tone.sliced(12), false},
        WaveCase{"compressed samples", Riff(Chunk("fmt ", Format(2, 1, 11025, 4, 1)) + Chunk("data", Samples100)), false},
        WaveCase{"floating-point samples", Riff(Chunk("fmt ", Format(3, 1, 11025, 32)) + Chunk("data", Samples100)), false},
        WaveCase{"no channels", Riff(Chunk("fmt ", Format(1, 0, 11025, 8, 1)) + Chunk("data", Samples100)), false},
        WaveCase{"six channels", Riff(Chunk("fmt ", Format(1, 6, 11025, 8)) + Chunk("data", Samples100)), false},
        WaveCase{"24-bit samples", Riff(Chunk("fmt ", Format(1, 1, 11025, 24)) + Chunk("data", QByteArray(99, 0))), false},
        WaveCase{"a rate of zero", Riff(Chunk("fmt ", Format(1, 1, 0, 8)) + Chunk("data", Samples100)), false},
        WaveCase{"a frame size that does not fit the format", Riff(Chunk("fmt ", Format(1, 1, 11025, 8, 4)) + Chunk("data", Samples100)),
                 false},
        WaveCase{"a fmt chunk too short", Riff(Chunk("fmt ", Format(1, 1, 11025, 8).first(14)) + Chunk("data", Samples100)), false},
        WaveCase{"a header cut off inside the format", Riff(Mono8).first(30), false},
        WaveCase{"no samples chunk", Riff(Mono8), false},
        WaveCase{"no fmt chunk", Riff(Chunk("data", Samples100)), false},
        WaveCase{"no samples in the samples chunk", Riff(Mono8 + Chunk("data", QByteArray())), false},
        WaveCase{"a chunk claiming four gigabytes before the samples", Riff(Mono8 + Chunk("LIST", "ab", 0xFFFFFFFF) + Chunk("data", Samples100)),
                 false}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return TestName(info.param.what); });

// What the sound service hands its audio output, and what it keeps back with the reason it logs.
struct FormatCase {
    std::string what;
    WaveSamples wave;
    qsizetype imageBytes;
    const char* refusal; // the start of the reason, or empty when it plays
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class PlayableFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PlayableFormatTest, PlaysOnlyWhatTheAudioOutputTakesSafely) {
    const FormatCase& c = GetParam();
    const QString why = UnplayableReason(c.wave, c.imageBytes);
    if (*c.refusal == '\0') {
        EXPECT_EQ(why.toStdString(), "") << "a sound the game plays was refused";
    } else {
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.refusal))) << "said: \"" << why.toStdString() << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PlayableFormatTest,
    ::testing::Values(FormatCase{"a tile's note, 8-bit mono at 11,025 Hz", {1, 11025, 8, 44, 1000}, 1044, ""},
                      FormatCase{"the voice, 16-bit mono at 16 kHz", {1, 16000, 16, 0, 3200}, 3200, ""},
                      FormatCase{"stereo at the lowest rate", {2, 4000, 16, 44, 400}, 444, ""},
                      FormatCase{"stereo at the highest rate", {2, 96000, 16, 44, 400}, 444, ""},
                      FormatCase{"1 Hz", {1, 1, 16, 44, 16}, 60, "1 Hz, where the game plays 4 to 96 kHz"},
                      FormatCase{"2 Hz", {1, 2, 16, 44, 16}, 60, "2 Hz"},
                      FormatCase{"3,999 Hz", {1, 3999, 16, 44, 16}, 60, "3999 Hz"},
                      FormatCase{"96,001 Hz", {1, 96001, 16, 44, 16}, 60, "96001 Hz"},
                      FormatCase{"200 kHz", {1, 200000, 16, 44, 16}, 60, "200000 Hz"},
                      FormatCase{"a rate of zero", {1, 0, 16, 44, 16}, 60, "0 Hz"},
                      FormatCase{"a negative rate", {1, -11025, 16, 44, 16}, 60, "-11025 Hz"},
                      FormatCase{"no channels", {0, 11025, 16, 44, 16}, 60, "0 channels"},
                      FormatCase{"three channels", {3, 11025, 16, 44, 18}, 62, "3 channels"},
                      FormatCase{"a negative count of channels", {-1, 11025, 16, 44, 16}, 60, "-1 channels"},
                      FormatCase{"24-bit samples", {1, 11025, 24, 44, 18}, 62, "24-bit samples"},
                      FormatCase{"no samples", {1, 11025, 16, 44, 0}, 44, "no whole samples"},
                      FormatCase{"half a frame", {2, 11025, 16, 44, 6}, 50, "no whole samples"},
                      FormatCase{"samples past the end of the image", {1, 11025, 8, 44, 100}, 100, "no whole samples"},
                      FormatCase{"samples before the image", {1, 11025, 8, -4, 10}, 100, "no whole samples"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return TestName(info.param.what); });

} // namespace
