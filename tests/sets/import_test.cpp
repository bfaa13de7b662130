// Own sets on disk and in .twindle files: listing, loading, export and import, and every hostile
// file refused with its reason and nothing written outside the sets folder.
#include "sets/archive.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "tests/common/testname.h"
#include "tests/sets/setfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <sndfile.h>
#include <csignal>
#include <sys/resource.h>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A home with its sets folder, and a set made the way the editor makes one: six pictures, a word
// paired with a recorded voice, and an icon.
class OwnSets : public ::testing::Test {
protected:
    // Every test starts from its own home, which is deleted with the fixture. When an ASSERT fails
    // here GoogleTest does not run the test body, so no test goes on without a sets folder.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        root = home.filePath(QStringLiteral("data/twindle/sets"));
        ASSERT_TRUE(QDir().mkpath(root));
        made = MakeSet(QStringLiteral("family"));
    }

    // Prepares the cards in root/folder and writes its manifest; returns the folder's path.
    QString MakeSet(const QString& folder) {
        const QString dir = QDir(root).filePath(folder);
        QDir().mkpath(dir);
        // The source photos and the recording stay outside root, so they are never listed as a set
        // or exported with one.
        const QString sources = home.filePath(QStringLiteral("sources"));
        QDir().mkpath(sources);
        OwnSet set;
        set.Name = QStringLiteral("Our family");
        set.Icon = QStringLiteral("icon");
        for (int i = 0; i < 6; ++i) {
            const QString file = QDir(sources).filePath(QStringLiteral("photo_%1.jpg").arg(i));
            RedSquareOnBlue(300 + i, 200).save(file, "JPEG");
            const QString stem = QStringLiteral("p%1").arg(i);
            // EXPECT and not ASSERT, because ASSERT needs a function returning void and this one
            // returns the path.
            EXPECT_EQ(PreparePicture(file, dir, stem), QString());
            // A picture pair is given as a single card without a pair text, while the word and
            // sound below are two cards with one. The stem, such as p0, is what the card's file
            // names are built from: p0-72.png and so on.
            set.Pairs.push_back({{{OwnCardKind::Picture, stem, CleanCardName(file)}}, QString()});
        }
        // The icon is prepared like a card, under its own stem, so its tiles are among the files
        // the set needs.
        EXPECT_EQ(PreparePicture(QDir(sources).filePath(QStringLiteral("photo_0.jpg")), dir, set.Icon), QString());
        const QString voice = QDir(sources).filePath(QStringLiteral("cat.wav"));
        WriteTone(voice, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.3);
        EXPECT_EQ(PrepareSound(voice, dir, QStringLiteral("meow")), QString());
        // The word card has no file prepared for it, since its text is all there is to show. The
        // sound's stem must be the one just passed to PrepareSound, or the set would name a file
        // that is not there.
        set.Pairs.push_back({{{OwnCardKind::Word, QStringLiteral("cat"), QStringLiteral("cat")},
                              {OwnCardKind::Sound, QStringLiteral("meow"), QStringLiteral("a cat")}},
                             QStringLiteral("The cat you hear")});
        WriteFile(QDir(dir).filePath(QLatin1String(OwnManifestFile)), WriteManifest(set));
        return dir;
    }

    // The entries of the good set, as a hostile file would start from them.
    std::vector<ZipEntry> GoodEntries() const {
        // Reads the files of made as flat names with their bytes, sorted by name, so each case
        // changes one thing in an archive that would otherwise be accepted.
        std::vector<ZipEntry> entries;
        for (const QString& f : QDir(made).entryList(QDir::Files, QDir::Name))
            entries.push_back({f, ReadFile(QDir(made).filePath(f))});
        return entries;
    }

    // Holds root, the sources and the .twindle files, so a single TreeOf over it shows any change
    // an import makes around the sets folder as well as in it.
    QTemporaryDir home;
    QString root;
    // Path of the intact set in the folder family; tests export it, copy its entries or damage it.
    QString made;
};

TEST_F(OwnSets, ExportThenImportGivesTheSameSetByteForByteInItsManifest) {
    const QString file = home.filePath(QStringLiteral("Our family.twindle"));
    ASSERT_EQ(ExportOwnSet(made, file), QString());

    const ImportResult imported = ImportOwnSet(file, root);
    ASSERT_EQ(imported.Error, QString());
    EXPECT_EQ(imported.Folder, QStringLiteral("our-family")) << "named after the set";
    const QString dir = QDir(root).filePath(imported.Folder);
    EXPECT_EQ(ReadFile(QDir(dir).filePath(QLatin1String(OwnManifestFile))), ReadFile(QDir(made).filePath(QLatin1String(OwnManifestFile))));
    // The name lists are compared first because the loop below walks only the files of made, and
    // would not notice an extra file in the imported set.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QDir(made).entryList(QDir::Files));
    for (const QString& f : QDir(made).entryList(QDir::Files)) EXPECT_EQ(ReadFile(QDir(dir).filePath(f)), ReadFile(QDir(made).filePath(f))) << f.toStdString();
    const LoadedSet loaded = LoadOwnSet(dir);
    ASSERT_TRUE(loaded.Set.has_value()) << loaded.Error.toStdString();
    // Six picture pairs and the word with its sound make seven.
    EXPECT_EQ(loaded.Set->Pairs.size(), 7u);

    // The same file again lands beside the first, never over it; no staging folder is left.
    EXPECT_EQ(ImportOwnSet(file, root).Folder, QStringLiteral("our-family-2"));
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("family"), QStringLiteral("our-family"), QStringLiteral("our-family-2")}));
}

TEST_F(OwnSets, ASetWithoutAllItsFilesCannotBeLoadedOrExported) {
    // One tile size of one card is enough to make the set unusable, although p3 still has its
    // other sizes.
    ASSERT_TRUE(QFile::remove(QDir(made).filePath(QStringLiteral("p3-108.png"))));
    const LoadedSet loaded = LoadOwnSet(made);
    EXPECT_FALSE(loaded.Set.has_value());
    EXPECT_EQ(loaded.Error, QStringLiteral("p3-108.png is missing"));
    const QString file = home.filePath(QStringLiteral("out.twindle"));
    EXPECT_TRUE(ExportOwnSet(made, file).contains(QStringLiteral("p3-108.png is missing")));
    EXPECT_FALSE(QFile::exists(file)) << "a half-made file was left";
}

TEST_F(OwnSets, TheListShowsEverySetByNameAndADamagedOneWithItsReason) {
    MakeSet(QStringLiteral("animals"));
    // Only the name in the manifest changes, which shows that the listed Name comes from the
    // manifest and Folder from the disk.
    WriteFile(QDir(root).filePath(QStringLiteral("animals/manifest.json")),
              ReadFile(QDir(made).filePath(QStringLiteral("manifest.json"))).replace("Our family", "Animals"));
    QDir().mkpath(QDir(root).filePath(QStringLiteral("broken")));
    WriteFile(QDir(root).filePath(QStringLiteral("broken/manifest.json")), "{\"format\":\"twindle-set\",");
    QDir().mkpath(QDir(root).filePath(QStringLiteral(".staging-abc123")));

    const std::vector<OwnSetEntry> sets = ListOwnSets(root);
    ASSERT_EQ(sets.size(), 3u) << "staging folders are not sets";
    // The order ignores case: Animals, broken, Our family. Sorting by character code would put
    // broken last, after both capitals.
    EXPECT_EQ(sets[0].Name, QStringLiteral("Animals"));
    EXPECT_EQ(sets[0].Folder, QStringLiteral("animals"));
    EXPECT_TRUE(sets[0].Problem.isEmpty());
    // A manifest that cannot be read gives no name, so the folder's name stands in and the set
    // still appears with its Problem.
    EXPECT_EQ(sets[1].Name, QStringLiteral("broken"));
    EXPECT_TRUE(sets[1].Problem.contains(QStringLiteral("not readable JSON"))) << sets[1].Problem.toStdString();
    EXPECT_EQ(sets[2].Name, QStringLiteral("Our family"));
    // A sets folder that does not exist yet counts as having no sets.
    EXPECT_TRUE(ListOwnSets(home.filePath(QStringLiteral("nowhere"))).empty());
}

TEST_F(OwnSets, AnImportKilledAtAnyMomentLeavesAWholeSetOrNothingOnceTheNextStartHasTidied) {
    const QString file = home.filePath(QStringLiteral("Our family.twindle"));
    ASSERT_EQ(ExportOwnSet(made, file), QString());
    // Runs one import in a child process, because a kill must end it with no destructor or cleanup
    // code running. A negative delay lets it finish. The result says only that the child started
    // and ended within 30 seconds, not that the import succeeded.
    auto import = [&](int killAfterUs) {
        QProcess child;
        child.start(QStringLiteral(IMPORT_CHILD_PATH), {file, root});
        if (!child.waitForStarted()) return false;
        if (killAfterUs >= 0) {
            QThread::usleep(static_cast<unsigned long>(killAfterUs));
            child.kill();
        }
        return child.waitForFinished(30000);
    };
    QElapsedTimer clock;
    clock.start();
    // This uninterrupted run sets the time scale for the kills, start of the process included, and
    // leaves a first imported set beside family.
    ASSERT_TRUE(import(-1));
    const auto whole = static_cast<int>(clock.nsecsElapsed() / 1000);

    // The fixed seed repeats the same random sequence on every run, but the delays still stretch
    // with the measured time.
    std::mt19937 rnd(20);
    int killed = 0;
    for (int run = 0; run < 40; ++run) {
        // Any moment from the start to the full measured time may be drawn, so some kills come
        // before the import has begun and others after it is done.
        const int after = std::uniform_int_distribution<int>(0, whole)(rnd);
        SCOPED_TRACE(testing::Message() << "killed after " << after << " us");
        ASSERT_TRUE(import(after));
        // Must come before the listing: a killed import may leave its staging folder, and the
        // promise holds only once this has tidied, as the next start would.
        RemoveLeftoverStaging(root);
        const QStringList left = QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        // With family and the first import there are 2 folders, and each finished import adds one,
        // so after run 0 a full count is 3 and after run 4 it is 7. Fewer means some import was
        // cut short. The shortfall lasts through later runs, so killed is not the number of
        // interrupted imports, only proof that there was one.
        killed += static_cast<int>(left.size()) < run + 3;
        for (const QString& folder : left) {
            ASSERT_FALSE(folder.startsWith(QLatin1Char('.'))) << folder.toStdString() << " was left";
            // Loading is the test of wholeness, since it fails if the manifest or any file it
            // calls for is missing.
            const LoadedSet set = LoadOwnSet(QDir(root).filePath(folder));
            ASSERT_TRUE(set.Set.has_value()) << folder.toStdString() << " is half a set: " << set.Error.toStdString();
        }
        ASSERT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList()) << "stray files beside the sets";
    }
    EXPECT_GT(killed, 0) << "no import was cut short, so the test showed nothing";
}

TEST_F(OwnSets, TheNextStartRemovesWhatAKilledImportLeftAndNothingElse) {
    // Has the staging prefix and a half-written tile, as an interrupted import would leave it; the
    // intact family folder beside it must come through unchanged.
    const QString left = QDir(root).filePath(QStringLiteral(".staging-Xy12ab"));
    QDir().mkpath(left);
    WriteFile(QDir(left).filePath(QStringLiteral("p0-72.png")), "half");
    const QStringList before = TreeOf(made);
    RemoveLeftoverStaging(root);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(TreeOf(made), before);
}

using Kind = ZipEntry::Kind;

// make receives the good entries by value and returns the altered archive, and reason is text the
// error must contain.
struct HostileCase {
    const char* what;
    std::function<std::vector<ZipEntry>(std::vector<ZipEntry> good)> make;
    const char* reason;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

// Joins the OwnSets fixture with the case parameter, so each case gets a fresh home and a fresh
// good set.
class HostileFile : public OwnSets, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFile, IsRefusedWithItsReasonAndWritesNothingAnywhere) {
    const HostileCase& c = GetParam();
    const QString file = home.filePath(QStringLiteral("shared.twindle"));
    WriteFile(file, MakeZip(c.make(GoodEntries())));
    // Taken after shared.twindle is written, so the archive itself is in both lists and only the
    // import can make them differ.
    const QStringList before = TreeOf(home.path());

    const ImportResult result = ImportOwnSet(file, root);
    EXPECT_TRUE(result.Folder.isEmpty());
    EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.reason))) << "said: " << result.Error.toStdString();
    EXPECT_EQ(TreeOf(home.path()), before) << "the refused file left something behind";
    // The tree of home cannot show a file written elsewhere, so the place that the absolute and
    // linked cases aim at is looked at directly.
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + QStringLiteral("tmp/twindle-escaped")));
}

// Takes the entries by value, so the caller's list stays as it was. The extra entry goes last,
// after the good ones, even when its name is already there, which is how the case with two
// manifests is made.
std::vector<ZipEntry> With(std::vector<ZipEntry> entries, ZipEntry extra) {
    entries.push_back(std::move(extra));
    return entries;
}

// Expects the name to occur once, because the bytes are moved into the first match. If no entry
// has the name, the list comes back unchanged and the archive would still be a good one.
std::vector<ZipEntry> Replacing(std::vector<ZipEntry> entries, const QString& name, QByteArray bytes) {
    for (ZipEntry& e : entries)
        if (e.Name == name) e.Bytes = std::move(bytes);
    return entries;
}

std::vector<ZipEntry> Without(std::vector<ZipEntry> entries, const QString& name) {
    std::erase_if(entries, [&](const ZipEntry& e) { return e.Name == name; });
    return entries;
}

// Gives an empty array when no entry has the name, so a misspelt name in a case would yield empty
// content and not an error.
QByteArray ReadFileOf(const std::vector<ZipEntry>& entries, const QString& name) {
    for (const ZipEntry& e : entries)
        if (e.Name == name) return e.Bytes;
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileFile,
    ::testing::Values(
        HostileCase{"a path up out of the folder", [](auto g) { return With(g, {"../../twindle-escaped", "x"}); }, "names a file outside its set"},
        HostileCase{"a card up out of the folder", [](auto g) { return With(g, {"../p9-72.png", "x"}); }, "names a file outside its set"},
        HostileCase{"an absolute path", [](auto g) { return With(g, {"/tmp/twindle-escaped", "x"}); }, "names a file outside its set"},
        HostileCase{"a file in a folder", [](auto g) { return With(g, {"cards/p9-72.png", "x"}); }, "names a file outside its set"},
        HostileCase{"a folder", [](auto g) { return With(g, {"cards/", {}, Kind::Folder}); }, "holds a folder"},
        HostileCase{"a symbolic link to a system file",
                    [](auto g) { return With(g, {"p9-72.png", {}, Kind::Symlink, "/etc/passwd"}); }, "holds a link (p9-72.png)"},
        HostileCase{"a link out of the folder first, then a file through it",
                    [](auto g) {
                        g.insert(g.begin(), {"meow.wav", {}, Kind::Symlink, "/tmp/twindle-escaped"});
                        return g;
                    },
                    "holds a link"},
        HostileCase{"a device file in a card's place",
                    [](auto g) {
                        for (ZipEntry& e : g)
                            if (e.Name == "meow.wav") e.Type = Kind::CharDevice;
                        return g;
                    },
                    "holds a special file (meow.wav)"},
        HostileCase{"a zip bomb that declares its size", [](auto g) { return Replacing(g, "p0-72.png", QByteArray(64 << 20, '\0')); },
                    "p0-72.png is larger than a set's file may be"},
        HostileCase{"a zip bomb that hides its size",
                    [](auto g) {
                        for (ZipEntry& e : g)
                            if (e.Name == "meow.wav") e = {"meow.wav", QByteArray(64 << 20, '\0'), Kind::File, {}, false};
                        return g;
                    },
                    "meow.wav is larger than a set's file may be"},
        HostileCase{"many sounds that unpack to more than any set",
                    [](auto g) {
                        for (int i = 0; i < 40; ++i) g.push_back({QStringLiteral("s%1.wav").arg(i), QByteArray(1900 * 1024, '\0')});
                        return g;
                    },
                    "unpacks to more than 64 MB"},
        HostileCase{"ten thousand files",
                    [](auto g) {
                        for (int i = 0; i < 10000; ++i) g.push_back({QStringLiteral("f%1-72.png").arg(i), "x"});
                        return g;
                    },
                    "holds more than 364 files"},
        HostileCase{"a picture claiming 100,000 by 100,000 pixels", [](auto g) { return Replacing(g, "p2-144.png", PngClaiming(100000, 100000)); },
                    "p2-144.png claims 100000 × 100000 pixels"},
        HostileCase{"a truncated picture", [](auto g) { return Replacing(g, "p4-108.png", ReadFileOf(g, "p4-108.png").left(300)); },
                    "p4-108.png could not be read"},
        HostileCase{"a sound that is not one", [](auto g) { return Replacing(g, "meow.wav", "RIFF and then some words"); },
                    "meow.wav is not a sound the game can play"},
        HostileCase{"a picture that is a sound", [](auto g) { return Replacing(g, "p1-72.png", ReadFileOf(g, "meow.wav")); },
                    "p1-72.png is not a PNG picture"},
        HostileCase{"a missing card", [](auto g) { return Without(g, "p5-72.png"); }, "p5-72.png is missing"},
        HostileCase{"a file the set does not use", [](auto g) { return With(g, {"extra-72.png", "x"}); }, "It holds extra-72.png, which the set does not use"},
        HostileCase{"a script beside the cards", [](auto g) { return With(g, {"run.sh", "rm -rf ~"}); }, "holds a file no set holds (run.sh)"},
        HostileCase{"the same file twice", [](auto g) { return With(g, {"manifest.json", "{}"}); }, "holds manifest.json twice"},
        HostileCase{"no manifest", [](auto g) { return Without(g, "manifest.json"); }, "has no manifest.json"},
        HostileCase{"a damaged manifest", [](auto g) { return Replacing(g, "manifest.json", "{\"format\":\"twindle-set\",\"version\":1,"); },
                    "not readable JSON"},
        HostileCase{"a word of one letter under 20,000 marks",
                    [](auto g) {
                        return Replacing(g, "manifest.json",
                                         ReadFileOf(g, "manifest.json").replace("\"word\": \"cat\"", "\"word\": \"a" + QByteArray("\xCC\xB6").repeated(20000) + "\""));
                    },
                    "Pair 7, card 1's word is longer than 24 characters"},
        HostileCase{"a manifest naming a system file",
                    [](auto g) { return Replacing(g, "manifest.json", ReadFileOf(g, "manifest.json").replace("\"p0\"", "\"../../../etc/passwd\"")); },
                    "names its file \"../../../etc/passwd\""}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(OwnSets, ASetOnDiskWithAWordUnderThousandsOfMarksIsNotDealt) {
    const QString manifest = QDir(made).filePath(QLatin1String(OwnManifestFile));
    WriteFile(manifest, ReadFile(manifest).replace("\"word\": \"cat\"", "\"word\": \"a" + QByteArray("\xCC\xB6").repeated(20000) + "\""));
    const LoadedSet loaded = LoadOwnSet(made);
    EXPECT_FALSE(loaded.Set.has_value());
    EXPECT_TRUE(loaded.Error.contains(QStringLiteral("Pair 7, card 1's word is longer than 24 characters"))) << loaded.Error.toStdString();
}

// Sound cards in a form the game's sound service cannot play safely, or longer than a card may
// sound: refused alike in a shared file, in a set on disk, and by the check both use.
struct BadSound {
    const char* what;
    QByteArray image;
};

void PrintTo(const BadSound& c, std::ostream* os) { *os << c.what; }

class BadSoundCard : public OwnSets, public ::testing::WithParamInterface<BadSound> {};

TEST_P(BadSoundCard, IsRefusedAtImportAndOnDiskNamingItsFile) {
    const BadSound& c = GetParam();
    const QString file = home.filePath(QStringLiteral("shared.twindle"));
    WriteFile(file, MakeZip(Replacing(GoodEntries(), QStringLiteral("meow.wav"), c.image)));
    const ImportResult imported = ImportOwnSet(file, root);
    EXPECT_TRUE(imported.Folder.isEmpty()) << "a shared set with this sound was imported";
    EXPECT_TRUE(imported.Error.startsWith(QStringLiteral("meow.wav "))) << "said: " << imported.Error.toStdString();

    WriteFile(QDir(made).filePath(QStringLiteral("meow.wav")), c.image);
    const LoadedSet loaded = LoadOwnSet(made);
    EXPECT_FALSE(loaded.Set.has_value()) << "a set on disk with this sound was dealt";
    EXPECT_TRUE(loaded.Error.contains(QStringLiteral("meow.wav "))) << "said: " << loaded.Error.toStdString();
    EXPECT_NE(CheckSound(QDir(made).filePath(QStringLiteral("meow.wav"))), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, BadSoundCard,
    ::testing::Values(BadSound{"a sound at 1 Hz", WaveImage(1, 1, 16, 5)},
                      BadSound{"a sound at 2 Hz", WaveImage(2, 1, 16, 10)},
                      BadSound{"a sound at 3,999 Hz", WaveImage(3999, 1, 16, 2000)},
                      BadSound{"a sound at 96,001 Hz", WaveImage(96001, 1, 16, 9600)},
                      BadSound{"a sound at 192 kHz", WaveImage(192000, 1, 16, 19200)},
                      BadSound{"a sound at 200 kHz", WaveImage(200000, 1, 16, 20000)},
                      BadSound{"a sound of no channels", WaveImage(22050, 0, 16, 100)},
                      BadSound{"a sound of three channels", WaveImage(22050, 3, 16, 100)},
                      BadSound{"a sound of eleven seconds", WaveImage(8000, 1, 16, 8000 * 11)}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(OwnSets, SoundsAtTheEdgesOfWhatTheGamePlaysAreKept) {
    for (const auto& [what, image] : {std::pair{"4 kHz", WaveImage(4000, 1, 16, 400)}, std::pair{"96 kHz", WaveImage(96000, 1, 16, 9600)},
                                      std::pair{"8-bit stereo", WaveImage(11025, 2, 8, 1000)},
                                      std::pair{"ten seconds", WaveImage(8000, 1, 16, 80000)}}) {
        SCOPED_TRACE(what);
        WriteFile(QDir(made).filePath(QStringLiteral("meow.wav")), image);
        const LoadedSet loaded = LoadOwnSet(made);
        EXPECT_TRUE(loaded.Set.has_value()) << loaded.Error.toStdString();
    }
}

TEST_F(OwnSets, FilesThatAreNoArchivesOrCutShortAreRefused) {
    const QString exported = home.filePath(QStringLiteral("whole.twindle"));
    ASSERT_EQ(ExportOwnSet(made, exported), QString());
    const QByteArray whole = ReadFile(exported);
    // The cuts fall at different depths: half the file keeps many entries but loses the archive's
    // end, and 200 bytes leave hardly more than its beginning. The exact message is left open; it
    // only must not be empty.
    const std::pair<const char*, QByteArray> cases[]{
        {"a text file", "hello, this is not a set"},
        {"an empty file", QByteArray()},
        {"a set cut in half", whole.left(whole.size() / 2)},
        {"a set cut after its first file", whole.left(200)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString file = home.filePath(QStringLiteral("bad.twindle"));
        WriteFile(file, bytes);
        // Taken anew in each round, after bad.twindle has been overwritten with that round's
        // bytes, so only the import is measured.
        const QStringList before = TreeOf(home.path());
        const ImportResult result = ImportOwnSet(file, root);
        EXPECT_TRUE(result.Folder.isEmpty());
        EXPECT_FALSE(result.Error.isEmpty());
        EXPECT_EQ(TreeOf(home.path()), before);
    }
}

// A file of a set that is not a plain file: a pipe, a link to a device, a link to a good file
// elsewhere. Reading the set must refuse it at once, naming it, and never wait on it.
struct SpecialFileCase {
    const char* what;
    const char* file;
    enum { Pipe, LinkToDevice, LinkToCopy } make;
    const char* reason;
};

void PrintTo(const SpecialFileCase& c, std::ostream* os) { *os << c.what; }

class SpecialFile : public OwnSets, public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialFile, IsRefusedWithItsNameWithoutWaitingOnIt) {
    const SpecialFileCase& c = GetParam();
    const QString path = QDir(made).filePath(QString::fromLatin1(c.file));
    std::optional<PipeInPlace> pipe;
    if (c.make == SpecialFileCase::Pipe) {
        pipe.emplace(path);
        ASSERT_TRUE(pipe->Made());
    } else {
        const QString copy = home.filePath(QStringLiteral("elsewhere-") + QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::rename(path, copy));
        ASSERT_TRUE(QFile::link(c.make == SpecialFileCase::LinkToDevice ? QStringLiteral("/dev/zero") : copy, path));
    }
    // Each read runs apart, so that one stuck on the pipe is freed by it and fails.
    const LoadedSet loaded = LoadOwnSet(made);
    const std::vector<OwnSetEntry> listed = ListOwnSets(root);
    const QString exported = home.filePath(QStringLiteral("out.twindle"));
    const QString exportError = ExportOwnSet(made, exported);
    if (pipe) {
        EXPECT_FALSE(pipe->Waited()) << "the game waited on a pipe in the set's folder";
    }
    EXPECT_FALSE(loaded.Set.has_value());
    EXPECT_TRUE(loaded.Error.contains(QString::fromUtf8(c.reason))) << "said: " << loaded.Error.toStdString();
    EXPECT_FALSE(exportError.isEmpty()) << "a set with such a file was exported";
    ASSERT_EQ(listed.size(), 1u);
    if (QString::fromLatin1(c.file) == QLatin1String(OwnManifestFile)) {
        EXPECT_TRUE(listed[0].Problem.contains(QString::fromUtf8(c.reason))) << "listed as: " << listed[0].Problem.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    InTheSetsFolder, SpecialFile,
    ::testing::Values(
        SpecialFileCase{"a pipe named manifest.json", "manifest.json", SpecialFileCase::Pipe, "manifest.json is not a regular file"},
        SpecialFileCase{"a link as the manifest", "manifest.json", SpecialFileCase::LinkToCopy, "manifest.json is a link"},
        SpecialFileCase{"a pipe in place of a picture", "p2-72.png", SpecialFileCase::Pipe, "p2-72.png is not a regular file"},
        SpecialFileCase{"a pipe in place of a sound", "meow.wav", SpecialFileCase::Pipe, "meow.wav is not a regular file"},
        SpecialFileCase{"a link to a device in place of a sound", "meow.wav", SpecialFileCase::LinkToDevice, "meow.wav is a link"},
        SpecialFileCase{"a link to a good picture elsewhere", "p1-144.png", SpecialFileCase::LinkToCopy, "p1-144.png is a link"}),
    [](const auto& info) { return TestName(info.param.what); });

// Another copy of the game starting while this one imports tidies what dead copies left, never
// what a living one is unpacking: every import goes through, however often a start tidies.
TEST_F(OwnSets, AnImportInAnotherCopyGoesThroughWhileCopiesStartAndTidy) {
    const QString file = home.filePath(QStringLiteral("Our family.twindle"));
    ASSERT_EQ(ExportOwnSet(made, file), QString());
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(testing::Message() << "import " << run + 1);
        QProcess child;
        child.start(QStringLiteral(IMPORT_CHILD_PATH), {file, root});
        ASSERT_TRUE(child.waitForStarted());
        while (child.state() != QProcess::NotRunning) {
            RemoveLeftoverStaging(root);
            child.waitForFinished(1);
        }
        ASSERT_EQ(child.exitCode(), 0) << "the import in the other copy was refused: "
                                       << child.readAllStandardOutput().trimmed().toStdString();
        const QString folder = QString::fromLocal8Bit(child.readAllStandardOutput().trimmed());
        ASSERT_TRUE(LoadOwnSet(QDir(root).filePath(folder)).Set.has_value()) << folder.toStdString();
    }
    EXPECT_EQ(QDir(root).entryList({QStringLiteral(".staging-*")}, QDir::Dirs | QDir::Hidden), QStringList());
}

// What a copy left when it was killed as it staged is removed at the next start, the staging
// folder of a copy that still runs is not, and a link named like one is never followed.
TEST_F(OwnSets, TheNextStartRemovesTheStagingOfADeadCopyOnlyAndNeverFollowsALink) {
    QProcess holder;
    holder.start(QStringLiteral(IMPORT_CHILD_PATH), {QStringLiteral("--stage"), root});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const QString living = QString::fromLocal8Bit(holder.readLine().trimmed());
    ASSERT_TRUE(QFileInfo(living).isDir()) << "the other copy's staging folder: " << living.toStdString();

    QProcess killed;
    killed.start(QStringLiteral(IMPORT_CHILD_PATH), {QStringLiteral("--stage"), root});
    ASSERT_TRUE(killed.waitForStarted());
    ASSERT_TRUE(killed.waitForReadyRead(10000));
    const QString dead = QString::fromLocal8Bit(killed.readLine().trimmed());
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));

    const QString photos = home.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    WriteFile(QDir(photos).filePath(QStringLiteral("notes.txt")), "keep me");
    ASSERT_TRUE(QFile::link(photos, QDir(root).filePath(QStringLiteral(".staging-link"))));

    RemoveLeftoverStaging(root);
    EXPECT_FALSE(QFileInfo::exists(dead)) << "the dead copy's staging folder stays";
    EXPECT_TRUE(QFileInfo(living).isDir()) << "the living copy's staging folder was removed";
    EXPECT_TRUE(QFileInfo::exists(QDir(photos).filePath(QStringLiteral("notes.txt")))) << "a link was followed";

    holder.write("go\n");
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitCode(), 0) << "the living copy lost its staged file";
}

// A staging folder that holds more than an import or a save puts there (a parent's files carried
// over by a save that was killed) loses only the set's files: nothing else is ever deleted.
TEST_F(OwnSets, TheNextStartDeletesOnlyTheSetsFilesFromALeftoverStagingFolder) {
    const QString left = QDir(root).filePath(QStringLiteral(".staging-Ab12cd"));
    QDir().mkpath(QDir(left).filePath(QStringLiteral("originals")));
    for (const char* file : {"manifest.json", "p0-72.png", "meow.wav", "notes.txt", "originals/beach.jpg"})
        WriteFile(QDir(left).filePath(QString::fromLatin1(file)), "data");
    RemoveLeftoverStaging(root);
    EXPECT_EQ(TreeOf(left), (QStringList{QStringLiteral("notes.txt 4"), QStringLiteral("originals -1"), QStringLiteral("originals/beach.jpg 4")}));
}

} // namespace

namespace {

// An import whose files the disk cannot take: the importing process may write no file longer than
// `most` bytes (as a full disk refuses the next block), and a sound card is longer than that.
TEST_F(OwnSets, AnImportOntoAFullDiskSaysTheDiskIsFull) {
    const QString voice = home.filePath(QStringLiteral("sources/long.wav"));
    WriteTone(voice, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 2.0);
    ASSERT_EQ(PrepareSound(voice, made, QStringLiteral("meow")), QString());
    const QString file = home.filePath(QStringLiteral("shared.twindle"));
    ASSERT_EQ(ExportOwnSet(made, file), QString());
    const QString full = home.filePath(QStringLiteral("full/sets"));
    ASSERT_TRUE(QDir().mkpath(full));

    QProcess child;
    child.setChildProcessModifier([] {
        constexpr rlim_t most = 32 * 1024;
        const rlimit limit{most, most};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
    });
    child.start(QStringLiteral(IMPORT_CHILD_PATH), {file, full});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    EXPECT_EQ(child.exitCode(), 1) << "the import is refused: " << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("the disk is full"))) << "said: " << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("nknown error"))) << "said: " << said.toStdString();
    EXPECT_EQ(TreeOf(full), QStringList()) << "nothing is left behind";
}

// A file name in the archive that is no UTF-8 text is named with its odd bytes written out.
TEST_F(OwnSets, AFileNameThatIsNoTextIsNamedReadably) {
    std::vector<ZipEntry> entries = GoodEntries();
    entries.push_back({QStringLiteral("photo#1.jpg"), "x"});
    QByteArray zip = MakeZip(entries);
    zip.replace("photo#1.jpg", "photo\xE9\xFF.jpg");
    const QString file = home.filePath(QStringLiteral("shared.twindle"));
    WriteFile(file, zip);
    const ImportResult result = ImportOwnSet(file, root);
    EXPECT_TRUE(result.Folder.isEmpty());
    EXPECT_TRUE(result.Error.contains(QLatin1String("photo\\xE9\\xFF.jpg"))) << "said: " << result.Error.toStdString();
}

} // namespace
