// Inputs kept from fuzzing the settings file, the stored values and WAVE headers, each with the
// property it checks: odd files and headers that once reached new ground or broke a rule.
#include "services/profile.h"
#include "services/settings.h"
#include "tests/common/testname.h"
#include "services/wavesamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// A write into a settings file, then a read of the same key: the file must change in that one
// line only, and the read must give the value written without its blanks and quotes.
struct WriteCase {
    std::string what;
    QByteArray file;
    QByteArray section;
    QByteArray key;
    QByteArray value;
    // The whole file expected after the write, so a changed byte anywhere else fails.
    QByteArray written;
    QByteArray read;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class ProfileWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOneLineAndReadsBackTheValue) {
    const WriteCase& c = GetParam();
    const QByteArray written = SetProfileValue(c.file, c.section, c.key, c.value);
    EXPECT_EQ(written, c.written) << "the save changed more of the file than the one setting";
    EXPECT_EQ(FindProfileValue(written, c.section, c.key), std::optional<QByteArray>(c.read)) << "the setting saved did not read back";
    // A second identical save must find the line the first one wrote; a writer that added another
    // line would show here.
    EXPECT_EQ(SetProfileValue(written, c.section, c.key, c.value), written) << "saving the same setting again changed the file";
}

// In the first case the new line ends the first section and takes the LF of the file's first line,
// though the line before it ends in CRLF; Level=3 under the second header stays. The two cases of
// a Latin-1 letter differ by 0x20, as \xe9 and \xc9 do, but \xd7 and \xf7 differ by as much
// without being a pair, so ignoring that bit alone would merge two keys.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileWriteTest,
    ::testing::Values(
        WriteCase{"a new key goes into the first of two sections of one name, with the LF of the first line",
                  "[Game Settings]\nImage=1\r\n[GAME SETTINGS]\nImage=2\nLevel=3\r", "Game Settings", "Level", "2",
                  "[Game Settings]\nImage=1\r\nLevel=2\n[GAME SETTINGS]\nImage=2\nLevel=3\r", "2"},
        WriteCase{"a last line ended by a lone CR is completed before a new section",
                  "[Other]\r\nA=1\r", "Game Settings", "Level", "2",
                  "[Other]\r\nA=1\r\n[Game Settings]\r\nLevel=2\r\n", "2"},
        WriteCase{"a quoted value with a blank after it replaces an old one and reads back bare",
                  "[Game Settings]\r\nSound = 'False'\r\n[x]\r\nSound=1\r\n", "Game Settings", "Sound", "'True' ",
                  "[Game Settings]\r\nSound = 'True' \r\n[x]\r\nSound=1\r\n", "True"},
        WriteCase{"Latin-1 letters match their other case in section and key names",
                  "[sp\xe9l]\nn\xe4me=\"1\"\n", "Sp\xc9L", "N\xc4ME", "w\xe9rt", "[sp\xe9l]\nn\xe4me=w\xe9rt\n", "w\xe9rt"},
        WriteCase{"the times and division signs are two names, not two cases of one",
                  "[Game Settings]\n\xd7=1\n", "Game Settings", "\xf7", "2", "[Game Settings]\n\xd7=1\n\xf7=2\n", "2"},
        WriteCase{"a key above every section belongs to none of them",
                  "Level=9\n[Game Settings]\n", "Game Settings", "Level", "2", "Level=9\n[Game Settings]\nLevel=2\n", "2"},
        WriteCase{"a section line cut off before its bracket is no section",
                  "[Game Settings\nLevel=9\n", "Game Settings", "Level", "2",
                  "[Game Settings\nLevel=9\n[Game Settings]\nLevel=2\n", "2"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return TestName(info.param.what); });

// A read gives bytes of the file and nothing more: quotes that do not pair stay as they are.
TEST(ProfileReadTest, AValueReadIsBytesOfTheFile) {
    // nullopt means the key is not in the section, an empty value that it is there with nothing in
    // it. The NUL case gives its length, 26, because a QByteArray made from a plain literal would
    // stop at the NUL; \000 uses all three octal digits, so the 3 after it is a character.
    const struct {
        const char* what;
        QByteArray file;
        std::optional<QByteArray> read;
    } cases[] = {
        {"a pair of quotes around nothing", "[Game Settings]\nLevel=\"\"\n", QByteArray("")},
        {"a lone quote", "[Game Settings]\nLevel=\"\n", QByteArray("\"")},
        {"two quotes of different kinds", "[Game Settings]\nLevel='2\"\n", QByteArray("'2\"")},
        {"a value running to the end of the file", "[Game Settings]\nLevel= 2\t", QByteArray("2")},
        {"a NUL inside the value", QByteArray("[Game Settings]\nLevel=2\0003\n", 26), QByteArray("2\0003", 3)},
        {"the key in a later section only", "[Game Settings]\nImage=1\n[Other]\nLevel=2\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindProfileValue(c.file, "Game Settings", "Level"), c.read);
    }
}

// Stored values near the edges of 16 bits and of rounding.
TEST(StoredValueTest, ReadsLikeDecimalTextRounded) {
    // The two results are separate: number is the value rounded to 16 bits, or nullopt when it
    // does not fit, while truth asks whether the unrounded value differs from zero. So 0.0001 is 0
    // and yet true, and 1000000 has no number but is true. Of the halves, 7.50 gives 8 and
    // -32768.50 gives -32768, both even; 2.5000000000000000001 lies just above its half and gives
    // 3, which a double, holding it as 2.5, could not tell.
    const struct {
        const char* text;
        std::optional<int16_t> number;
        std::optional<bool> truth;
    } cases[] = {
        {" +0007.50 ", 8, true},
        {"-0.000", 0, false},
        {"0.0001", 0, true},
        {"2.5000000000000000001", 3, true},
        {"-32768.50", -32768, true},
        {"000000000000032767", 32767, true},
        {"1000000", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored value \"") + c.text + "\"");
        EXPECT_EQ(SettingToInt16(c.text), c.number);
        EXPECT_EQ(SettingToBool(c.text), c.truth);
    }
}

TEST(StoredValueTest, EverySixteenBitValueReadsBackFromItsDecimalText) {
    // The counter is an int because an int16_t could not pass INT16_MAX and end the loop.
    for (int value = INT16_MIN; value <= INT16_MAX; ++value) {
        const auto read = SettingToInt16(QString::number(value));
        // An empty result differs from every value, so a refusal fails too. FAIL returns at the
        // first mismatch, so one broken rule gives one message and not up to 65536.
        if (read != value) FAIL() << "the stored value " << value << " read back as " << (read ? std::to_string(*read) : "nothing");
    }
}

// A WAVE image: where its samples lie, and where they lie once seven more bytes follow it.
struct WaveCase {
    std::string what;
    QByteArray image;
    // nullopt for an image that must be refused; the two lengths are then not looked at.
    std::optional<qsizetype> offset;
    qsizetype length = 0;
    qsizetype lengthWithMore = 0;
};

void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }

class WaveHeaderTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveHeaderTest, GivesSamplesInsideTheImage) {
    const WaveCase& c = GetParam();
    const auto samples = ParseWave(c.image);
    ASSERT_EQ(samples.has_value(), c.offset.has_value()) << (c.offset ? "a playable sound was refused" : "a broken sound was accepted");
    if (!samples) return;
    EXPECT_EQ(samples->offset, *c.offset);
    EXPECT_EQ(samples->length, c.length);
    EXPECT_LE(samples->offset + samples->length, c.image.size()) << "the samples run past the image";

    const auto longer = ParseWave(c.image + QByteArray(7, '\x80'));
    ASSERT_TRUE(longer.has_value()) << "more bytes after a playable sound made it unplayable";
    EXPECT_EQ(longer->offset, *c.offset);
    EXPECT_EQ(longer->length, c.lengthWithMore);
}

// The first 76 bytes of a tile's note (8-bit mono, 11025 per second), its data chunk said to
// hold 8268 bytes.
const QByteArray NoteHead = QByteArray::fromHex("524946467020000057415645666d74201000000001000100112b0000112b0000"
                                                 "01000800646174614c200000808081818283848587888a8b8c8d8e8e8f8f8e8d"
                                                 "8c8a888683807d7976726e6b");

// The lengths follow from the bytes present, cut to whole frames and to the chunk's stated size.
// The note's head has 76 - 44 = 32 bytes of samples, and 39 with seven more. The 16-bit sound has
// 61 - 44 = 17, of which 16 make whole frames, then 24. In the last two cases the chunk is
// complete, with 15 and 40 bytes, so what follows adds nothing. An odd chunk is padded: 7 bytes of
// LIST from 44 put the next chunk at 52 and its samples at 60.
INSTANTIATE_TEST_SUITE_P(
    Images, WaveHeaderTest,
    ::testing::Values(
        WaveCase{"the head of a tile's note keeps the samples present", NoteHead, 44, 32, 39},
        WaveCase{"a tile's note cut off inside its format", NoteHead.first(30), std::nullopt},
        WaveCase{"a 16-bit sound cut off inside a frame gains that frame back from more bytes",
                 QByteArray::fromHex("524946463400000057415645666d74201000000001000100401f0000803e0000"
                                     "02001000646174610001000100401f0000803e00000200100064611779"),
                 44, 16, 24},
        WaveCase{"samples before the format, their odd length padded",
                 QByteArray::fromHex("524946463400000057415645646174610f000000808080808080808080808080"
                                     "80808000666d74201000000001000100112b0000112b000001000800"),
                 20, 15, 15},
        WaveCase{"16-bit stereo after an odd-sized chunk and its pad byte",
                 QByteArray::fromHex("524946465c00000057415645666d742010000000010002002256000088580100"
                                     "040010004c49535407000000494e464f61626300646174612800000000010203"
                                     "0405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20212223"
                                     "24252627"),
                 60, 40, 40}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return TestName(info.param.what); });

} // namespace
