// Finding built-in pictures and sounds by the names the deals form.
#include "tests/assets/asset_table.h"
#include "assets/catalogue.h"
#include "assets/picturenames.h"
#include "tests/common/logcapture.h"
#include "model/randomsource.h"
#include "model/tiles.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <random>

using namespace assets_test;

namespace {

// Lists a built-in resource folder through QDir. A folder that does not exist gives an empty list,
// not an error, and ExpectSameFiles then reports every expected name as missing.
QStringList ResourceFolder(const QString& folder) {
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/twindle/") + folder).entryList(QDir::Files, QDir::Name))
        names << file;
    return names;
}

// Takes its own copy so that it can sort. The callers pass names out of a QSet, whose order is not
// fixed, and sorting keeps the failure text the same from run to run.
QString Listed(QStringList names) {
    names.sort();
    return names.join(QStringLiteral(", "));
}

// The file names the catalogue should hold, against what was built in: what is missing and what is extra.
void ExpectSameFiles(const QStringList& expected, const QStringList& built, const char* what) {
    // As sets, order and repeats no longer count, and each difference answers one question. Names
    // are compared with regard to case, so a file stored as pic7.bmp where PIC7.bmp is expected
    // would turn up both as missing and as extra.
    const QSet<QString> want(expected.begin(), expected.end()), have(built.begin(), built.end());
    const QSet<QString> missing = want - have, extra = have - want;
    EXPECT_TRUE(missing.isEmpty()) << what << " missing from the game: "
                                   << Listed(QStringList(missing.begin(), missing.end())).toStdString();
    EXPECT_TRUE(extra.isEmpty()) << what << " built in that the game never uses: "
                                 << Listed(QStringList(extra.begin(), extra.end())).toStdString();
}

} // namespace

TEST(Catalogue, HoldsExactlyTheGamesPicturesAndSounds) {
    QStringList bitmaps, waves;
    for (const BitmapCase& b : CatalogueBitmaps()) bitmaps << b.Name + QStringLiteral(".bmp");
    for (const WaveCase& w : CatalogueWaves()) waves << w.Name + QStringLiteral(".wav");
    // The comparison below only shows that table and folder agree. The fixed counts also catch an
    // entry dropped from both at once, so adding or removing an asset means changing the number
    // here as well as the table.
    ASSERT_EQ(bitmaps.size(), 149);
    ASSERT_EQ(waves.size(), 114);
    ExpectSameFiles(bitmaps, ResourceFolder(QStringLiteral("bitmaps")), "pictures");
    ExpectSameFiles(waves, ResourceFolder(QStringLiteral("waves")), "sounds");
}

TEST(Catalogue, HoldsTheWindowsOwnPictures) {
    QStringList files{QStringLiteral("twindle.ico")};
    for (const BitmapCase& b : WindowBitmaps()) files << b.Name + QStringLiteral(".bmp");
    // The icon comes in five sizes whose names are built here, twindle-32.png up to
    // twindle-256.png, because WindowBitmaps lists only the .bmp files.
    for (int size : {32, 48, 64, 128, 256}) files << QStringLiteral("twindle-%1.png").arg(size);
    ExpectSameFiles(files, ResourceFolder(QStringLiteral("window")), "window pictures");

    for (const BitmapCase& b : WindowBitmaps()) {
        SCOPED_TRACE(b.Name.toStdString());
        // A picture that is not found comes back as a null image of size 0 by 0, so the size check
        // also catches a missing file and needs no null check before it.
        const QImage img = LoadWindowPicture(b.Name);
        EXPECT_EQ(img.size(), QSize(b.Width, b.Height)) << "window picture " << b.Name.toStdString();
    }
    EXPECT_EQ(LoadWindowPicture(QStringLiteral("twindle")).size(), QSize(32, 32)) << "the program icon in the title bar";
}

// The names as the game forms them, found without regard to case, each kind only as itself.
struct NameCase {
    // The spelling handed to the loaders; it may differ in case from Stored.
    const char* Asked;
    // The spelling the first lookup is compared against, so both must give the same content.
    const char* Stored;
    // True for a picture name, false for a sound name. It chooses which loader must find the asset
    // and which must come back empty.
    bool Picture;
};

class CatalogueName : public ::testing::TestWithParam<NameCase> {};

// Loads the asset by both spellings and compares the content. The check for an empty result has to
// come first: two null pictures or two empty sounds compare equal, so two failed lookups would
// otherwise pass as a match.
TEST_P(CatalogueName, FindsTheStoredAsset) {
    const NameCase& c = GetParam();
    const QString asked = QString::fromLatin1(c.Asked), stored = QString::fromLatin1(c.Stored);
    if (c.Picture) {
        const QImage img = LoadAssetPicture(asked);
        ASSERT_FALSE(img.isNull()) << "no picture for the name \"" << c.Asked << "\"";
        EXPECT_EQ(img, LoadAssetPicture(stored)) << "\"" << c.Asked << "\" shows another picture than " << c.Stored;
        EXPECT_TRUE(LoadAssetWave(asked).isEmpty()) << "the picture name \"" << c.Asked << "\" also plays a sound";
    } else {
        const QByteArray wave = LoadAssetWave(asked);
        ASSERT_FALSE(wave.isEmpty()) << "no sound for the name \"" << c.Asked << "\"";
        EXPECT_EQ(wave, LoadAssetWave(stored)) << "\"" << c.Asked << "\" plays another sound than " << c.Stored;
        EXPECT_TRUE(LoadAssetPicture(asked).isNull()) << "the sound name \"" << c.Asked << "\" also shows a picture";
    }
}

// Each entry gives the asked name, the stored name and the kind. NameCase{"wav1001", "WAV1001",
// false} takes the sound branch: LoadAssetWave must give the same bytes for both spellings, and
// LoadAssetPicture must find nothing for wav1001.
INSTANTIATE_TEST_SUITE_P(AsTheGameFormsThem, CatalogueName,
                         ::testing::Values(NameCase{"InPlay", "INPLAY", true}, NameCase{"inplay", "INPLAY", true},
                                           NameCase{"Sound", "SOUND", true}, NameCase{"funpear1", "FUNPEAR1", true},
                                           NameCase{"FunPear4", "FUNPEAR4", true}, NameCase{"pic7", "PIC7", true},
                                           NameCase{"Pic101", "PIC101", true}, NameCase{"pic320", "PIC320", true},
                                           NameCase{"wav1001", "WAV1001", false}, NameCase{"Wav3", "WAV3", false},
                                           NameCase{"wav101", "WAV101", false}, NameCase{"WAV1044", "WAV1044", false}));

// Walks the whole table, where CatalogueName tries only a few names, and asks both loaders for
// every entry: its own must find it and the other must not.
TEST(Catalogue, KeepsPicturesAndSoundsApart) {
    for (const BitmapCase& b : CatalogueBitmaps()) {
        SCOPED_TRACE(b.Name.toStdString());
        EXPECT_FALSE(LoadAssetPicture(b.Name).isNull()) << "picture " << b.Name.toStdString() << " is not found";
        EXPECT_TRUE(LoadAssetWave(b.Name).isEmpty()) << "picture " << b.Name.toStdString() << " plays as a sound";
    }
    for (const WaveCase& w : CatalogueWaves()) {
        SCOPED_TRACE(w.Name.toStdString());
        EXPECT_FALSE(LoadAssetWave(w.Name).isEmpty()) << "sound " << w.Name.toStdString() << " is not found";
        EXPECT_TRUE(LoadAssetPicture(w.Name).isNull()) << "sound " << w.Name.toStdString() << " shows as a picture";
    }
    // The window's pictures are not tile pictures, and tile pictures are not the window's.
    EXPECT_TRUE(LoadAssetPicture(QStringLiteral("imgSound0")).isNull());
    EXPECT_TRUE(LoadAssetPicture(QStringLiteral("twindle")).isNull());
    EXPECT_TRUE(LoadWindowPicture(QStringLiteral("PIC101")).isNull());
}

class UnknownName : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownName, FindsNothing) {
    // Read as UTF-8, unlike the Latin-1 names in CatalogueName, because two of the names below
    // hold characters of more than one byte.
    const QString name = QString::fromUtf8(GetParam());
    EXPECT_TRUE(LoadAssetPicture(name).isNull()) << "\"" << GetParam() << "\" shows a picture";
    EXPECT_TRUE(LoadAssetWave(name).isEmpty()) << "\"" << GetParam() << "\" plays a sound";
    EXPECT_TRUE(LoadWindowPicture(name).isNull()) << "\"" << GetParam() << "\" shows a window picture";
}

// Numbers with no asset, stray spaces, extensions, wildcards and paths must all miss, so a lookup
// may neither tidy the name nor hand it to the file system as it stands. "pic007" would be found
// if the digits were read as a number and written out again as 7. The literal with the dotless i
// is split in two because a hex escape runs on through every hex digit, and would otherwise
// swallow the c.
INSTANTIATE_TEST_SUITE_P(
    NoSuchAssetOrAPath, UnknownName,
    ::testing::Values("", "pic0", "pic58", "pic100", "pic127", "pic241", "pic321", "wav1", "wav102x", "wav1045",
                      "funpear5", "pic", "wav", "pic007", "pic 7", " pic7", "pic7 ", "pic-7", "pic7.bmp", "wav3.wav",
                      "PIC7.BMP", "*", "pic*", "PIC?", "../bitmaps/PIC7", "bitmaps/PIC7", "/twindle/bitmaps/PIC7",
                      ":/twindle/bitmaps/PIC7.bmp", "..", ".", "/", "\\", "waves/WAV3", "..\\waves\\WAV3",
                      "p\xc4\xb1" "c7",      // a dotless i, whose upper case is a plain I
                      "PIC\xef\xbc\x97",     // a full-width digit seven
                      "pic7\n", "twindle.ico"));

// Every deal of every image set, level and strategy forms only names the catalogue holds, and
// between them the deals reach every tile picture and every sound.
namespace {

// One image set, with the member function that deals it. The five functions share one signature,
// so a single loop can run them all through a pointer to member.
struct SetCase {
    const char* Name;
    // Called with the level first and the strategy second; both are int16_t, so the compiler would
    // not notice them swapped.
    void (Tiles::*Init)(int16_t, int16_t);
};

constexpr std::array<SetCase, 5> Sets{{
    {"Alphabet", &Tiles::InitAlphabet},
    {"Math", &Tiles::InitMath},
    {"Patterns", &Tiles::InitPatterns},
    {"Pictures", &Tiles::InitPictures},
    {"Sounds", &Tiles::InitSound},
}};

// Used only in failure messages. Any level other than 1 or 2 reads as Level Three, which fits
// because the loop below runs from 1 to 3.
const char* LevelName(int level) { return level == 1 ? "Level One" : level == 2 ? "Level Two" : "Level Three"; }
const char* StrategyName(int strategy) { return strategy == 1 ? "Direct Match" : "Type Match"; }

} // namespace

TEST(CatalogueDeals, EveryDealtNameIsBuiltInAndEveryAssetIsDealt) {
    // Deals for each combination: 5 sets, 3 levels and 2 strategies make 30 combinations and 12000
    // deals. The count must be high enough for the rarest picture and sound to turn up, or the
    // checks at the end fail.
    constexpr int DealsEach = 400;
    // The fixed seed gives the same deals on every run, so the coverage checks at the end do not
    // depend on luck. All sets draw from this one engine in turn, so reordering them or changing
    // DealsEach changes the deals that follow. It is held by shared pointer so that copies of the
    // function below would still advance the same engine.
    auto engine = std::make_shared<std::mt19937_64>(20240611);
    // Shifting a 64-bit number right by 11 leaves 53 bits, as many as a double holds exactly.
    // Multiplying by 2 to the power -53 then gives a value from 0 up to but not including 1; the
    // largest is 1 - 2^-53.
    Tiles deck(MakeFixedRandomSource([engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; }));

    QSet<QString> pictures, sounds;
    for (const SetCase& set : Sets) {
        for (int16_t level = 1; level <= 3; ++level) {
            for (int16_t strategy = 1; strategy <= 2; ++strategy) {
                const std::string game = std::string(set.Name) + ", " + LevelName(level) + ", " + StrategyName(strategy);
                SCOPED_TRACE(game);
                for (int deal = 0; deal < DealsEach; ++deal) {
                    (deck.*set.Init)(level, strategy);
                    // An ASSERT, so a short deal ends the whole test at once instead of repeating
                    // its failure through the remaining deals.
                    ASSERT_EQ(deck.DealtCount(), deck.Count(level)) << game << ": the board is not fully dealt";
                    // Items are numbered from 1, so the last index is DealtCount itself.
                    for (int32_t i = 1; i <= deck.DealtCount(); ++i) {
                        const Tile* tile = deck.Item(i);
                        ASSERT_NE(tile, nullptr);
                        const QString picture = tile->PictureName, sound = tile->SoundName;
                        // Each spelling is looked up only the first time it is dealt, which keeps
                        // thousands of deals quick and reports a bad name once. The sets keep the
                        // spelling as dealt, so two spellings of one name are each tried.
                        if (!pictures.contains(picture)) {
                            EXPECT_FALSE(LoadAssetPicture(picture).isNull())
                                << game << ": a tile shows \"" << picture.toStdString() << "\", which has no picture";
                            EXPECT_FALSE(PictureSpokenName(picture).isEmpty())
                                << game << ": a tile shows \"" << picture.toStdString()
                                << "\", which a screen reader cannot name";
                            pictures.insert(picture);
                        }
                        // A tile may have no sound, and an empty name is skipped. The picture
                        // above has no such exception: an empty picture name fails.
                        if (!sound.isEmpty() && !sounds.contains(sound)) {
                            EXPECT_FALSE(LoadAssetWave(sound).isEmpty())
                                << game << ": a tile plays \"" << sound.toStdString() << "\", which has no sound";
                            sounds.insert(sound);
                        }
                    }
                }
            }
        }
    }

    // The names were gathered as the deals spelled them. They are put in upper case here to match
    // the table's spelling, or the set differences below would call dealt assets unused.
    QSet<QString> dealtPictures, dealtSounds;
    for (const QString& p : pictures) dealtPictures.insert(p.toUpper());
    for (const QString& s : sounds) dealtSounds.insert(s.toUpper());
    QSet<QString> tilePictures, allSounds;
    // INPLAY and the FUNPEAR pictures are not tile faces, so no deal is expected to bring them.
    // They account for the step from 149 pictures to 144.
    for (const BitmapCase& b : CatalogueBitmaps())
        if (b.Name != QLatin1String("INPLAY") && !b.Name.startsWith(QLatin1String("FUNPEAR"))) tilePictures.insert(b.Name);
    for (const WaveCase& w : CatalogueWaves()) allSounds.insert(w.Name);
    ASSERT_EQ(tilePictures.size(), 144);
    // Only what was never dealt is left to find here; the opposite case, a dealt name without an
    // asset, was checked in the loop above.
    const QSet<QString> neverShown = tilePictures - dealtPictures, neverPlayed = allSounds - dealtSounds;
    EXPECT_TRUE(neverShown.isEmpty()) << "pictures no game ever shows: "
                                      << Listed(QStringList(neverShown.begin(), neverShown.end())).toStdString();
    EXPECT_TRUE(neverPlayed.isEmpty()) << "sounds no game ever plays: "
                                       << Listed(QStringList(neverPlayed.begin(), neverPlayed.end())).toStdString();
}

// A listener tells faces apart by their names alone: two pictures with one name would sound like a
// pair that is none.
TEST(CatalogueSpokenNames, EveryTilePictureHasANameOfItsOwnFoundWithoutRegardToCase) {
    // Maps each spoken name to the picture that first used it, so that a clash can name both
    // pictures.
    QHash<QString, QString> byName;
    for (const BitmapCase& b : CatalogueBitmaps()) {
        if (b.Name == QLatin1String("INPLAY") || b.Name.startsWith(QLatin1String("FUNPEAR"))) continue;
        SCOPED_TRACE(b.Name.toStdString());
        const QString spoken = PictureSpokenName(b.Name);
        ASSERT_FALSE(spoken.isEmpty());
        EXPECT_EQ(PictureSpokenName(b.Name.toLower()), spoken);
        EXPECT_FALSE(byName.contains(spoken)) << "\"" << spoken.toStdString() << "\" names both "
                                              << byName.value(spoken).toStdString() << " and " << b.Name.toStdString();
        // Stored after the check above, so on a clash byName still holds the earlier picture when
        // the message is built.
        byName.insert(spoken, b.Name);
    }
    EXPECT_EQ(PictureSpokenName(QStringLiteral("pic101")), QStringLiteral("A and a"));
    EXPECT_EQ(PictureSpokenName(QStringLiteral("pic11")), QStringLiteral("an apple"));
    EXPECT_TRUE(PictureSpokenName(QStringLiteral("InPlay")).isEmpty()) << "the face-down picture has no face to name";
}

namespace {

// An unknown name gives an empty picture or sound, as before, and a line under twindle.assets
// when that category is switched on.
TEST(CatalogueDiagnostics, AnUnknownNameLeavesAQuietLine) {
    {
        // The inner block ends this capture before the next one begins, so the line this lookup
        // must not show cannot mix with those counted below.
        LogCapture quiet;
        EXPECT_TRUE(LoadAssetPicture(QStringLiteral("pic999")).isNull());
        EXPECT_TRUE(quiet.Lines("twindle.assets").empty()) << "the category speaks without being switched on";
    }
    // A Qt logging rule that switches on the info messages of this one category.
    LogCapture log(QStringLiteral("twindle.assets.info=true"));
    EXPECT_TRUE(LoadAssetPicture(QStringLiteral("pic999")).isNull());
    EXPECT_TRUE(LoadAssetWave(QStringLiteral("wav0")).isEmpty());
    EXPECT_TRUE(LoadWindowPicture(QStringLiteral("no/such")).isNull());
    // A name that is found must add no line, so these four lookups leave three.
    EXPECT_TRUE(LoadAssetPicture(QStringLiteral("pic1")).width() > 0);
    const auto lines = log.Lines("twindle.assets");
    // Has to stop the test when the count is wrong, because the lines are then read by index. They
    // are expected in the order of the calls: the picture first, then the sound.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("pic999")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("wav0")));
}

} // namespace
