// The bytes of every built-in bitmap and WAVE file, read as a player's computer would read them.
#include "tests/assets/asset_table.h"
#include "assets/catalogue.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using namespace assets_test;

namespace {

// These tests read bitmap and WAVE files byte by byte at fixed header offsets and compare them
// with what the catalogue says of each one. Bitmaps come raw from the Qt resources and sounds
// through LoadAssetWave, so the small readers here work on plain byte arrays. In the parameterized
// tests, size assertions come before the reads that depend on them, because the readers do no
// bounds checks. Two further tests compare files with each other: the palettes of the 160-colour
// pictures and the lengths of paired rhythm sounds.
uint32_t U16(const QByteArray& d, int at) {
    return static_cast<uint8_t>(d[at]) | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8;
}
// Little-endian, low half first: the bytes 11 2B 00 00 (hex) give 0x2B11, which is 11025. The
// caller must know that four bytes exist from this position.
uint32_t U32(const QByteArray& d, int at) { return U16(d, at) | U16(d, at + 2) << 16; }
int32_t S32(const QByteArray& d, int at) { return static_cast<int32_t>(U32(d, at)); }

// A file that cannot be opened and an empty file both come back as an empty array, so callers test
// only for emptiness.
QByteArray ReadResource(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Colour = std::array<int, 3>;

// The colour table of a bitmap file, as RGB.
std::vector<Colour> ColourTable(const QByteArray& d, int count) {
    std::vector<Colour> table;
    for (int i = 0; i < count; ++i) {
        // The table starts after the 14-byte file header and the 40-byte info header. Each entry
        // is four bytes in the order blue, green, red, reserved, hence the reversed indexes below.
        const int at = 54 + 4 * i;
        table.push_back({static_cast<uint8_t>(d[at + 2]), static_cast<uint8_t>(d[at + 1]), static_cast<uint8_t>(d[at])});
    }
    return table;
}

std::string Describe(const Colour& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

struct BitmapFile {
    BitmapCase Case;
    QString Path;
};

// The two lists live in different resource folders, and the path kept here is what later tells the
// test which kind of picture it has.
std::vector<BitmapFile> AllBitmapFiles() {
    std::vector<BitmapFile> files;
    for (const BitmapCase& b : CatalogueBitmaps()) files.push_back({b, QStringLiteral(":/twindle/bitmaps/%1.bmp").arg(b.Name)});
    for (const BitmapCase& b : WindowBitmaps()) files.push_back({b, QStringLiteral(":/twindle/window/%1.bmp").arg(b.Name)});
    return files;
}

// GoogleTest finds this by argument type and prints the picture's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const BitmapFile& f, std::ostream* os) { *os << f.Case.Name.toStdString(); }

} // namespace

class BitmapFormat : public ::testing::TestWithParam<BitmapFile> {};

TEST_P(BitmapFormat, IsAnEightBitBitmapOfItsSizeAndPalette) {
    const BitmapCase& b = GetParam().Case;
    const std::string name = b.Name.toStdString();
    const QByteArray d = ReadResource(GetParam().Path);
    ASSERT_FALSE(d.isEmpty()) << "the picture " << name << " is missing";
    // This has to stop the test, since the header checks below read fixed positions up to byte 49.
    ASSERT_GE(d.size(), 54) << name << " is too short to be a bitmap";

    // Rows are padded up to a multiple of four bytes: a width of 33 gives (33 + 3) / 4 * 4 = 36.
    const int stride = (b.Width + 3) / 4 * 4;
    const int offset = 54 + 4 * b.Colours;
    EXPECT_EQ(d.left(2), QByteArray("BM")) << name << " is not a bitmap file";
    EXPECT_EQ(U32(d, 2), static_cast<uint32_t>(d.size())) << name << ": the file size in the header is wrong";
    EXPECT_EQ(U32(d, 10), static_cast<uint32_t>(offset)) << name << ": the pixels do not follow the colour table";
    EXPECT_EQ(U32(d, 14), 40u) << name << " has no 40-byte header";
    EXPECT_EQ(S32(d, 18), b.Width) << name << " has the wrong width";
    // The height is read as signed because a negative one marks rows stored top-down, which then
    // cannot equal the expected positive height.
    EXPECT_EQ(S32(d, 22), b.Height) << name << " has the wrong height, or its rows are not stored bottom-up";
    EXPECT_EQ(U16(d, 26), 1u) << name << ": planes";
    EXPECT_EQ(U16(d, 28), 8u) << name << " is not 8 bits per pixel";
    EXPECT_EQ(U32(d, 30), 0u) << name << " is compressed";
    // The format lets an uncompressed bitmap leave its image size at zero, so both forms pass.
    const uint32_t imageSize = U32(d, 34);
    EXPECT_TRUE(imageSize == 0 || imageSize == static_cast<uint32_t>(stride * b.Height)) << name << ": image size";
    EXPECT_EQ(U32(d, 46), static_cast<uint32_t>(b.Colours)) << name << " has a colour table of the wrong size";
    // Fatal, because the loops below index the whole colour table and every pixel row. Once the
    // size matches exactly, all those positions exist.
    ASSERT_EQ(d.size(), offset + stride * b.Height) << name << ": rows are not padded to 4 bytes, or the file is cut";

    const std::vector<Colour> table = ColourTable(d, b.Colours);
    for (size_t i = 0; i < StaticLow.size(); ++i)
        EXPECT_EQ(table[i], StaticLow[i]) << name << ": colour " << i << " is not the system's static colour "
                                          << Describe(StaticLow[i]);
    // These are compared with the last ten entries: in a 160-colour table, with entries 150
    // onwards.
    for (size_t i = 0; i < StaticHigh.size(); ++i)
        EXPECT_EQ(table[table.size() - 10 + i], StaticHigh[i])
            << name << ": colour " << table.size() - 10 + i << " is not the system's static colour " << Describe(StaticHigh[i]);
    // The shared colours begin at entry 10, after the low static ones; the high static ones begin
    // at 17 in a table of 27.
    if (b.Colours == 27) {
        for (size_t i = 0; i < Own27.size(); ++i)
            EXPECT_EQ(table[10 + i], Own27[i]) << name << ": colour " << 10 + i << " is not the shared 27-colour palette's";
    }
    for (int i = 0; i < b.Colours; ++i)
        EXPECT_EQ(static_cast<uint8_t>(d[54 + 4 * i + 3]), 0) << name << ": colour " << i << " has a non-zero reserved byte";

    // Bad pixels are counted so that a broken picture gives one failure rather than one for each
    // pixel. Padding bytes are not looked at.
    int outside = 0;
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x)
            if (static_cast<uint8_t>(d[offset + y * stride + x]) >= b.Colours) ++outside;
    EXPECT_EQ(outside, 0) << name << " has pixels whose colour is not in its table";

    // Only catalogue pictures are also opened through the program's own loader; window pictures
    // lie in another folder and skip this.
    if (GetParam().Path.contains(QLatin1String("/bitmaps/"))) {
        const QImage shown = LoadAssetPicture(b.Name);
        EXPECT_EQ(shown.size(), QSize(b.Width, b.Height)) << name << " does not open as a picture of its size";
    }
}

// The picture's name becomes the test's suffix, so names must be unique across both lists and hold
// only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(EveryPicture, BitmapFormat, ::testing::ValuesIn(AllBitmapFiles()),
                         [](const auto& info) { return info.param.Case.Name.toStdString(); });

// On a 256-colour display all pictures of a palette must show at once, so they share it exactly.
TEST(BitmapPalettes, AllOneHundredAndSixtyColourPicturesShareOnePalette) {
    std::vector<Colour> first;
    QString firstName;
    for (const BitmapCase& b : CatalogueBitmaps()) {
        if (b.Colours != 160) continue;
        const QByteArray d = ReadResource(QStringLiteral(":/twindle/bitmaps/%1.bmp").arg(b.Name));
        // The table ends at byte 694. A shorter file is reported and passed over, so the remaining
        // pictures are still compared.
        if (d.size() < 54 + 4 * 160) {
            ADD_FAILURE() << "the picture " << b.Name.toStdString() << " is missing";
            continue;
        }
        const std::vector<Colour> table = ColourTable(d, 160);
        // The first picture that could be read becomes the reference for all later ones.
        if (first.empty()) {
            first = table;
            firstName = b.Name;
            continue;
        }
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i] != first[i]) {
                ADD_FAILURE() << b.Name.toStdString() << " colour " << i << " is " << Describe(table[i]) << ", but in "
                              << firstName.toStdString() << " it is " << Describe(first[i]);
                // One differing colour is enough to report a picture; a shifted palette would
                // otherwise fail up to 160 times.
                break;
            }
        }
    }
}

class WaveFormat : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFormat, IsEightBitMonoAtTheTilesLength) {
    const WaveCase& w = GetParam();
    const std::string name = w.Name.toStdString() + " (" + w.Says.toStdString() + ")";
    const QByteArray d = LoadAssetWave(w.Name);
    ASSERT_FALSE(d.isEmpty()) << "the sound " << name << " is missing";
    ASSERT_GE(d.size(), 44) << name << " is too short for a WAVE header";
    EXPECT_LE(d.size(), 14388) << name << " is too big";

    EXPECT_EQ(d.mid(0, 4), QByteArray("RIFF")) << name;
    EXPECT_EQ(U32(d, 4), static_cast<uint32_t>(d.size() - 8)) << name << ": the RIFF size is wrong";
    EXPECT_EQ(d.mid(8, 4), QByteArray("WAVE")) << name;
    EXPECT_EQ(d.mid(12, 4), QByteArray("fmt ")) << name;
    EXPECT_EQ(U32(d, 16), 16u) << name << ": the format block is not the plain PCM one";
    EXPECT_EQ(U16(d, 20), 1u) << name << " is not PCM";
    EXPECT_EQ(U16(d, 22), 1u) << name << " is not mono";
    EXPECT_EQ(U32(d, 24), 11025u) << name << " is not 11025 samples a second";
    // Rate times channels times bytes per sample: 11025 * 1 * 1.
    EXPECT_EQ(U32(d, 28), 11025u) << name << ": bytes per second";
    EXPECT_EQ(U16(d, 32), 1u) << name << ": block alignment";
    EXPECT_EQ(U16(d, 34), 8u) << name << " is not 8 bits a sample";
    EXPECT_EQ(d.mid(36, 4), QByteArray("data")) << name << ": the samples do not follow the 44-byte header";
    // One byte is one sample in 8-bit mono, so everything after the header counts as sound. A
    // further chunk after the data would make the size check below fail.
    const int samples = d.size() - 44;
    EXPECT_EQ(U32(d, 40), static_cast<uint32_t>(samples)) << name << ": the data size is wrong";
    EXPECT_EQ(samples % 2, 0) << name << " has an odd number of samples (it would need a pad byte)";

    const double seconds = samples / 11025.0;
    EXPECT_GE(seconds, 0.37) << name << " is too short to hear";
    EXPECT_LE(seconds, 1.30) << name << " is longer than any tile sound";
    // Speech is held only to a lower bound here, besides the general limits above; other sounds
    // must match within 0.002 s, about 22 samples.
    if (w.Kind == SoundKind::Spoken) {
        EXPECT_GE(seconds, w.Seconds - 0.05) << name << " is much shorter than its tile's " << w.Seconds << " s";
    } else {
        EXPECT_NEAR(seconds, w.Seconds, 0.002) << name << " should last " << w.Seconds << " s";
    }

    int loudest = 0;
    // Samples of 8-bit PCM are unsigned with silence at 128, so the bytes 64 and 192 both count as
    // a loudness of 64.
    for (int i = 44; i < d.size(); ++i) loudest = std::max(loudest, std::abs(static_cast<uint8_t>(d[i]) - 128));
    EXPECT_GE(loudest, 64) << name << " is silent or too quiet";
    // A sound that starts or stops away from the middle clicks.
    EXPECT_LE(std::abs(static_cast<uint8_t>(d[44]) - 128), 8) << name << " starts with a click";
    EXPECT_LE(std::abs(static_cast<uint8_t>(d[d.size() - 1]) - 128), 8) << name << " ends with a click";
}

INSTANTIATE_TEST_SUITE_P(EverySound, WaveFormat, ::testing::ValuesIn(CatalogueWaves()),
                         [](const auto& info) { return info.param.Name.toStdString(); });

TEST(WaveLengths, BothSoundsOfARhythmLastTheSame) {
    const std::vector<WaveCase> waves = CatalogueWaves();
    for (size_t i = 0; i + 1 < waves.size(); ++i) {
        const WaveCase& odd = waves[i];
        // The number after the name's first three characters decides: an odd one opens a pair,
        // whose partner must come next in the catalogue. Text that is not a number converts to 0
        // and is skipped as even.
        if (odd.Kind != SoundKind::Rhythm || odd.Name.mid(3).toInt() % 2 == 0) continue;
        const WaveCase& even = waves[i + 1];
        const std::string type = odd.Says.section(QStringLiteral(" ("), 0, 0).toStdString();
        SCOPED_TRACE(type);
        const QByteArray a = LoadAssetWave(odd.Name), b = LoadAssetWave(even.Name);
        // A missing sound ends the whole test here, so later rhythms are not compared in that run.
        ASSERT_FALSE(a.isEmpty() || b.isEmpty()) << "a sound of the " << type << " is missing";
        // Both files carry the same 44-byte header, so it cancels out and the size difference is a
        // count of samples; 0.04 s allows 441.
        EXPECT_LE(std::abs(a.size() - b.size()) / 11025.0, 0.04)
            << odd.Name.toStdString() << " and " << even.Name.toStdString() << " differ in length by more than 0.04 s";
    }
}
