// Preparing cards from a parent's own files: pictures decoded once and stored at every tile size,
// sounds decoded into what the game's sound service plays; anything else refused by name.
#include "services/wavesamples.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "tests/common/testname.h"
#include "tests/sets/setfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <cmath>

namespace {

// Runs PreparePicture and PrepareSound on source files written on the spot, then checks what was
// stored, both with CheckTilePicture and CheckSound and by decoding it independently. Those
// functions answer with an empty string for success and otherwise with the reason, so the tests
// compare with QString() or search the text. Sources and results share one temporary folder, fresh
// for each test, so a file stored in spite of a refusal shows up beside its source.
class Cards : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString In(const QString& name) const { return tmp.filePath(name); }
    QString Out() const { return tmp.path(); }
};

// make writes the source itself, because the formats need different writers. An ASSERT inside one
// of those lambdas ends only the lambda, though the test is still marked as failed.
struct PictureCase {
    const char* what;
    const char* file;
    std::function<void(const QString& path)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

class PreparePictures : public Cards, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PreparePictures, StoresTheCentralSquareAtEveryTileSize) {
    const PictureCase& c = GetParam();
    const QString source = In(QString::fromLatin1(c.file));
    c.make(source);
    ASSERT_EQ(PreparePicture(source, Out(), QStringLiteral("card")), QString());
    for (const int size : OwnTileSizes) {
        SCOPED_TRACE(size);
        const QString stored = tmp.filePath(PictureFileName(QStringLiteral("card"), size));
        EXPECT_EQ(CheckTilePicture(stored, size), QString());
        const QImage tile(stored);
        ASSERT_EQ(tile.size(), QSize(size, size));
        // Every test picture is red in its central square and blue beside it: the crop keeps red only.
        for (const QPoint p : {QPoint(2, 2), QPoint(size / 2, size / 2), QPoint(size - 3, size - 3)}) {
            // The outer points lie two pixels in from the corners, (2,2) and (69,69) on a 72-pixel
            // tile, so a crop that is off shows blue there. Limits of 200 and 60, not 255 and 0,
            // leave room for JPEG and WebP loss and for scaling.
            const QColor px = tile.pixelColor(p);
            EXPECT_GT(px.red(), 200) << "at " << p.x() << "," << p.y();
            EXPECT_LT(px.blue(), 60) << "at " << p.x() << "," << p.y();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PreparePictures,
    ::testing::Values(PictureCase{"a PNG photo", "photo.png", [](const QString& p) { ASSERT_TRUE(RedSquareOnBlue(600, 300).save(p)); }},
                      PictureCase{"a tall JPEG photo", "photo.jpg", [](const QString& p) { ASSERT_TRUE(RedSquareOnBlue(300, 900).save(p, "JPEG", 95)); }},
                      PictureCase{"a WebP picture", "photo.webp", [](const QString& p) { ASSERT_TRUE(RedSquareOnBlue(200, 100).save(p, "WEBP", 95)); }},
                      PictureCase{"a BMP picture smaller than a tile", "small.bmp", [](const QString& p) { ASSERT_TRUE(RedSquareOnBlue(40, 20).save(p)); }},
                      PictureCase{"a HEIC photo from a phone", "granny.heic", [](const QString& p) { WriteFile(p, HeicBytes(RedSquareOnBlue(600, 300))); }},
                      PictureCase{"a HEIC photo named as a JPEG", "granny.jpg", [](const QString& p) { WriteFile(p, HeicBytes(RedSquareOnBlue(300, 500))); }},
                      PictureCase{"a GIF's first frame", "moving.gif", [](const QString& p) { WriteFile(p, RedThenBlueGif()); }},
                      PictureCase{"an SVG drawing", "drawing.svg", [](const QString& p) {
                                      WriteFile(p, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 100">)"
                                                   R"(<rect width="300" height="100" fill="blue"/><rect x="100" width="100" height="100" fill="red"/></svg>)");
                                  }}),
    [](const auto& info) { return TestName(info.param.what); });

struct RefusedPicture {
    const char* what;
    const char* file;
    QByteArray bytes;
    const char* reason;
};

void PrintTo(const RefusedPicture& c, std::ostream* os) { *os << c.what; }

class RefusePictures : public Cards, public ::testing::WithParamInterface<RefusedPicture> {};

TEST_P(RefusePictures, AreRefusedByNameAndLeaveNoFiles) {
    const RefusedPicture& c = GetParam();
    const QString source = In(QString::fromLatin1(c.file));
    WriteFile(source, c.bytes);
    const QString why = PreparePicture(source, Out(), QStringLiteral("card"));
    EXPECT_TRUE(why.startsWith(QString::fromLatin1(c.file))) << "the error names the file: " << why.toStdString();
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
    // Only the source may be in the folder, so a tile of any size written before the refusal fails
    // the test too.
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.file)}) << "something was stored";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusePictures,
    ::testing::Values(
        RefusedPicture{"a picture claiming 100,000 by 100,000 pixels", "huge.png", PngClaiming(100000, 100000),
                       "claims 100000 × 100000 pixels"},
        RefusedPicture{"a text file", "notes.png", "shopping list: milk", "is not a picture Twindle can read"},
        RefusedPicture{"a truncated PNG", "cut.png", PngBytes(RedSquareOnBlue(300, 200)).left(200), "could not be read"},
        RefusedPicture{"an SVG drawing a file from the disk", "link.svg",
                       R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><image xlink:href="/etc/passwd" width="9" height="9"/></svg>)",
                       "refers to another file (/etc/passwd)"},
        RefusedPicture{"an SVG drawing from the network", "net.svg",
                       R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect style="fill:url(http://example.org/a#b)" width="9" height="9"/></svg>)svg",
                       "refers to another file"},
        RefusedPicture{"an SVG with entities", "bomb.svg",
                       R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaa">]><svg xmlns="http://www.w3.org/2000/svg"><text>&a;</text></svg>)",
                       "declares a document type"},
        RefusedPicture{"a text file named as a HEIC photo", "notes.heic", "shopping list: milk", "is not a HEIC photo Twindle can read"},
        RefusedPicture{"a broken SVG", "broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", "is not a readable SVG picture"}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(Cards, AHeicPhotoCutShortIsRefusedByNameAndLeavesNoFiles) {
    const QByteArray whole = HeicBytes(RedSquareOnBlue(300, 200));
    ASSERT_FALSE(whole.isEmpty()) << "no HEVC encoder to make the test's photo";
    WriteFile(In(QStringLiteral("cut.heic")), whole.left(whole.size() * 2 / 3));
    const QString why = PreparePicture(In(QStringLiteral("cut.heic")), Out(), QStringLiteral("card"));
    EXPECT_TRUE(why.startsWith("cut.heic is not a HEIC photo Twindle can read")) << why.toStdString();
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files), QStringList{"cut.heic"}) << "something was stored";
}

// A HEIC file whose grid of tiles makes a far larger image than its header says (found by the photo
// fuzzer: libheif reserved more than 2 GB for it) is refused without being decoded.
TEST_F(Cards, AHeicGridLargerThanAPictureMayBeIsRefusedUndecoded) {
    QFile found(QStringLiteral(TWINDLE_SOURCE_DIR "/tests/fuzz/corpus/fuzz_photo/heic-grid-claiming-a-huge-image"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    WriteFile(In(QStringLiteral("grid.heic")), found.readAll().mid(1));  // the fuzzer's first byte names the file
    const QString why = PreparePicture(In(QStringLiteral("grid.heic")), Out(), QStringLiteral("card"));
    EXPECT_TRUE(why.startsWith("grid.heic ")) << why.toStdString();
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files), QStringList{"grid.heic"}) << "something was stored";
}

TEST_F(Cards, AHeicPhotoTakenWithThePhoneTurnedIsStoredUpright) {
    // As shown: red on the left, blue on the right; stored turned a quarter back, marked to be
    // shown turned a quarter clockwise, as a phone held sideways stores it.
    QImage shown(600, 300, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    QPainter(&shown).fillRect(0, 0, 300, 300, Qt::red);
    const QByteArray heic = HeicBytes(shown.transformed(QTransform().rotate(-90)), 6);
    ASSERT_FALSE(heic.isEmpty()) << "no HEVC encoder to make the test's photo";
    WriteFile(In(QStringLiteral("sideways.heic")), heic);
    ASSERT_EQ(PreparePicture(In(QStringLiteral("sideways.heic")), Out(), QStringLiteral("card")), QString());
    const QImage tile(tmp.filePath(PictureFileName(QStringLiteral("card"), OwnTileSizes.back())));
    const int size = tile.width(), middle = size / 2;
    EXPECT_GT(tile.pixelColor(8, middle).red(), 200) << "the left of the photo is not red: it was not turned upright";
    EXPECT_GT(tile.pixelColor(size - 8, middle).blue(), 200) << "the right of the photo is not blue: it was not turned upright";
}

TEST_F(Cards, AStoredTilePictureOfAnotherSizeOrFormatIsRefused) {
    const QString path = In(QStringLiteral("card-72.png"));
    // The name says 72 but the picture inside is 144, so the check cannot go by the file name.
    ASSERT_TRUE(RedSquareOnBlue(144, 144).save(path));
    EXPECT_TRUE(CheckTilePicture(path, 72).contains(QStringLiteral("claims 144 × 144 pixels, not the tile's 72 × 72")));
    // Now the size is right and only the format is wrong: the explicit BMP overrides the .png
    // ending when saving.
    ASSERT_TRUE(RedSquareOnBlue(72, 72).save(path, "BMP"));
    EXPECT_TRUE(CheckTilePicture(path, 72).contains(QStringLiteral("is not a PNG picture")));
}

// format joins a libsndfile container with an encoding. rate is also the rate expected in the
// stored file, as preparing a sound must not resample it, while channels describes the source
// only.
struct SoundCase {
    const char* what;
    const char* file;
    int format;
    int rate;
    int channels;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what; }

class PrepareSounds : public Cards, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PrepareSounds, StoresOneChannelOf16BitSamplesTheSoundServicePlays) {
    const SoundCase& c = GetParam();
    SF_INFO probe{0, c.rate, c.channels, c.format, 0, 0};
    if (!sf_format_check(&probe)) GTEST_SKIP() << "this libsndfile cannot write " << c.what << " to test it";
    const QString source = In(QString::fromLatin1(c.file));
    WriteTone(source, c.format, c.rate, c.channels, 0.5);
    ASSERT_EQ(PrepareSound(source, Out(), QStringLiteral("voice")), QString());

    const QString stored = tmp.filePath(SoundFileName(QStringLiteral("voice")));
    EXPECT_EQ(CheckSound(stored), QString());
    QFile f(stored);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray image = f.readAll();
    const auto wave = ParseWave(image);
    ASSERT_TRUE(wave.has_value()) << "the game's sound service cannot play it";
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->sampleRate, c.rate);
    const double seconds = double(wave->length) / 2 / c.rate;
    EXPECT_NEAR(seconds, 0.5, 0.1);
    // The tone is there, not silence: the loudest sample is near the tone's half scale.
    int loudest = 0;
    for (qsizetype i = wave->offset; i + 1 < wave->offset + wave->length; i += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(image[i]) | (uint8_t(image[i + 1]) << 8)))));
    EXPECT_NEAR(loudest, 16384, 2500);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PrepareSounds,
    ::testing::Values(SoundCase{"a stereo WAVE recording", "voice.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
                      SoundCase{"an 8-bit WAVE like the Sounds set's", "old.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1},
                      SoundCase{"a FLAC file", "voice.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1},
                      SoundCase{"an Ogg Vorbis file", "voice.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
                      SoundCase{"an MP3 file", "voice.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(Cards, SoundsTooLongOrNotSoundsAtAllAreRefusedByName) {
    // Half a second over the limit is enough to be refused, and 8000 Hz in one channel keeps the
    // source small: 10.5 seconds are 84000 samples.
    WriteTone(In(QStringLiteral("speech.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, OwnSetLimits::MaxSoundSeconds + 0.5);
    WriteFile(In(QStringLiteral("fake.wav")), "RIFF....WAVEfmt and nothing more");
    WriteFile(In(QStringLiteral("notes.ogg")), QByteArray(5000, 'x'));
    const std::pair<const char*, const char*> cases[]{
        {"speech.wav", "speech.wav is longer than 10 seconds"},
        {"fake.wav", "fake.wav is not a sound Twindle can read"},
        {"notes.ogg", "notes.ogg is not a sound Twindle can read"},
    };
    // All three cases store under the same stem, and voice.wav is written only after the loop, so
    // a file found inside it can only come from PrepareSound.
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const QString why = PrepareSound(In(QString::fromLatin1(file)), Out(), QStringLiteral("voice"));
        EXPECT_TRUE(why.startsWith(QString::fromLatin1(reason))) << why.toStdString();
        EXPECT_FALSE(QFile::exists(tmp.filePath(SoundFileName(QStringLiteral("voice"))))) << "something was stored";
    }
    // A stored sound is checked the way the game plays it.
    WriteFile(In(QStringLiteral("voice.wav")), "not a wave at all");
    EXPECT_EQ(CheckSound(In(QStringLiteral("voice.wav"))), QStringLiteral("voice.wav is not a sound the game can play"));
}

} // namespace

namespace {

// A picture of exactly 100 million pixels is taken, grey or in colour alike, and one more row of
// them is refused by its claim, grey or in colour alike.
TEST_F(Cards, APictureOfAHundredMillionPixelsIsTakenGreyOrInColour) {
    struct Row {
        const char* what;
        QImage::Format format;
        int height;
        bool taken;
    };
    const Row rows[] = {
        {"a grey PNG of 10000 × 10000", QImage::Format_Grayscale8, 10000, true},
        {"a colour PNG of 10000 × 10000", QImage::Format_RGB888, 10000, true},
        {"a grey PNG of 10000 × 10001", QImage::Format_Grayscale8, 10001, false},
        {"a colour PNG of 10000 × 10001", QImage::Format_RGB888, 10001, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString file = In(QStringLiteral("big.png"));
        {
            QImage img(10000, r.height, r.format);
            ASSERT_FALSE(img.isNull());
            img.fill(Qt::gray);
            ASSERT_TRUE(img.save(file, "PNG", 0));
        }
        const QString said = PreparePicture(file, Out(), QStringLiteral("big"));
        if (r.taken) {
            EXPECT_EQ(said, QString()) << said.toStdString();
            EXPECT_TRUE(QFileInfo::exists(QDir(Out()).filePath(PictureFileName(QStringLiteral("big"), 144))));
        } else {
            EXPECT_TRUE(said.contains(QLatin1String("at most 100 million"))) << said.toStdString();
        }
        QFile::remove(file);
    }
}

} // namespace
