// The settings file on real files in temporary folders: what a save writes, what a read gives,
// the conversions of stored values, and files and folders that are not what they should be.
#include "tests/common/logcapture.h"
#include "services/settings.h"
#include "tests/common/testname.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The save at close: the five choices in their order.
void SaveChoices(const Settings& settings, const char* image, const char* level, const char* strategy, const char* scoring,
                 const char* sound) {
    settings.WriteSetting("Image", image);
    settings.WriteSetting("Level", level);
    settings.WriteSetting("Strategy", strategy);
    settings.WriteSetting("Scoring", scoring);
    settings.WriteSetting("Sound", sound);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QTemporaryDir folder;
    const QString path = folder.filePath("Twindle.ini");
    const Settings settings{path};

    // A copy of the game that took the lock of the settings file and was killed holding it.
    void LeaveTheLockOfAKilledCopy() {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* lock = new QLockFile(path + ".lock");
            _exit(lock->tryLock(0) ? 0 : 1); // ends holding the lock, as a killed copy does
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy could not take the lock";
    }
};

TEST_F(SettingsFileTest, TheFirstSaveCreatesTheFileWithTheFiveChoicesInOrder) {
    SaveChoices(settings, "4", "1", "1", "False", "True");
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=4\r\nLevel=1\r\nStrategy=1\r\nScoring=False\r\nSound=True\r\n");
    EXPECT_EQ(settings.ReadSetting("Image"), "4");
    EXPECT_EQ(settings.ReadSetting("Scoring"), "False");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Twindle.ini"})
        << "the save left other files in the game's folder";
}

TEST_F(SettingsFileTest, ALaterSaveChangesOnlyTheValuesAndKeepsEveryOtherLine) {
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"a file with CR LF line endings, comments and another section",
         "; my notes\r\n[Window]\r\nLevel=9\r\n\r\n[game settings]\r\nIMAGE=1\r\nLevel = 2  \r\nJunk line\r\n"
         "Strategy=\"2\"\r\nScoring=True\r\nSound=False\r\nExtra=keep me\r\n; end\r\n[Other]\r\nSound=x\r\n",
         "; my notes\r\n[Window]\r\nLevel=9\r\n\r\n[game settings]\r\nIMAGE=5\r\nLevel = 3\r\nJunk line\r\n"
         "Strategy=1\r\nScoring=False\r\nSound=True\r\nExtra=keep me\r\n; end\r\n[Other]\r\nSound=x\r\n"},
        {"a file with LF line endings",
         "[Game Settings]\nImage=1\nLevel=2\nStrategy=2\nScoring=True\nSound=False\n",
         "[Game Settings]\nImage=5\nLevel=3\nStrategy=1\nScoring=False\nSound=True\n"},
        {"missing keys after the last key line, before a comment",
         "[Game Settings]\nImage=1\n; Level and the rest were lost\n\n[Other]\nA=1\n",
         "[Game Settings]\nImage=5\nLevel=3\nStrategy=1\nScoring=False\nSound=True\n; Level and the rest were lost\n\n[Other]\nA=1\n"},
        {"a file without the section and without a last line ending",
         "[Other]\r\nA=1",
         "[Other]\r\nA=1\r\n[Game Settings]\r\nImage=5\r\nLevel=3\r\nStrategy=1\r\nScoring=False\r\nSound=True\r\n"},
        {"the section twice: the first one is the one that counts",
         "[Game Settings]\nImage=1\n[Game Settings]\nImage=2\nLevel=2\n",
         "[Game Settings]\nImage=5\nLevel=3\nStrategy=1\nScoring=False\nSound=True\n[Game Settings]\nImage=2\nLevel=2\n"},
        {"an empty file", "", "[Game Settings]\r\nImage=5\r\nLevel=3\r\nStrategy=1\r\nScoring=False\r\nSound=True\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.before);
        SaveChoices(settings, "5", "3", "1", "False", "True");
        EXPECT_EQ(Contents(path), c.after);
        EXPECT_EQ(settings.ReadSetting("Level"), "3");
    }
}

// Keys that leave the file in a save go with their whole lines, every copy of them in the section
// that counts, and every other byte stays; a file without them, or no file, is left as it is.
TEST_F(SettingsFileTest, KeysThatLeaveTheFileTakeOnlyTheirOwnLines) {
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after; // nullptr-like empty: no file afterwards
    } cases[] = {
        {"two keys among others, CR LF",
         "; mine\r\n[Game Settings]\r\nImage=4\r\nPlayer2Name=Bo\r\n; keep\r\nplayer2colour = Red \r\nSound=True\r\n",
         "; mine\r\n[Game Settings]\r\nImage=5\r\n; keep\r\nSound=True\r\n"},
        {"a key twice, the last line without an ending, LF",
         "[Game Settings]\nPlayer2Name=Bo\nImage=1\nPlayer2Name=Cy",
         "[Game Settings]\nImage=5\n"},
        {"the same key in another section stays",
         "[Other]\nPlayer2Name=x\n[Game Settings]\nImage=1\nPlayer2Name=Bo\n[Later]\nPlayer2Colour=y\n",
         "[Other]\nPlayer2Name=x\n[Game Settings]\nImage=5\n[Later]\nPlayer2Colour=y\n"},
        {"none of them in the file", "[Game Settings]\r\nImage=1\r\n", "[Game Settings]\r\nImage=5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.before);
        settings.WriteSettings({{"Image", "5"}}, {"Player2Name", "Player2Colour"});
        EXPECT_EQ(Contents(path), c.after);
    }
    // Only keys to take out of a file that is not there: no file is made.
    QFile::remove(path);
    settings.WriteSettings({}, {"Player2Name"});
    EXPECT_FALSE(QFile::exists(path));
    // Nothing to change: the file is left as it is.
    Put(path, "[Game Settings]\r\nImage=5\r\n");
    const QDateTime before = QFileInfo(path).lastModified();
    settings.WriteSettings({{"Image", "5"}}, {"Player2Name"});
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=5\r\n");
}

TEST_F(SettingsFileTest, SavingKeepsTheFilesPermissions) {
    Put(path, "[Game Settings]\nImage=1\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    settings.WriteSetting("Image", "2");
    EXPECT_EQ(Contents(path), "[Game Settings]\nImage=2\n");
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
}

struct ReadCase {
    std::string what;
    QByteArray file;
    QString key;
    std::optional<QString> value;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class SettingsReadTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheStoredChoice) {
    Put(path, GetParam().file);
    EXPECT_EQ(settings.ReadSetting(GetParam().key), GetParam().value);
}

const QByteArray Long200 = QByteArray(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReadTest,
    ::testing::Values(
        ReadCase{"names in another case", "[GAME settings]\r\nlevel=2\r\n", "Level", "2"},
        ReadCase{"the first of two keys", "[Game Settings]\nLevel=2\nLevel=3\n", "Level", "2"},
        ReadCase{"the first of two sections", "[Game Settings]\nImage=4\n[Game Settings]\nImage=5\nLevel=3\n", "Image", "4"},
        ReadCase{"only the first of two sections counts", "[Game Settings]\nImage=4\n[Game Settings]\nLevel=3\n", "Level",
                 std::nullopt},
        ReadCase{"blanks around the name and the value", "  [ Game Settings ]  \n\t Level \t=  2  \t\n", "Level", "2"},
        ReadCase{"a value in double quotes", "[Game Settings]\nSound=\" True \"\n", "Sound", " True "},
        ReadCase{"a value in single quotes", "[Game Settings]\nSound='False'\n", "Sound", "False"},
        ReadCase{"quotes that do not match", "[Game Settings]\nSound=\"True'\n", "Sound", "\"True'"},
        ReadCase{"a value cut at 127 characters", "[Game Settings]\nImage=" + Long200 + "\n", "Image", QString(127, 'x')},
        ReadCase{"CR LF line endings", "[Game Settings]\r\nImage=3\r\nLevel=1\r\n", "Image", "3"},
        ReadCase{"LF line endings", "[Game Settings]\nImage=3\nLevel=1\n", "Level", "1"},
        ReadCase{"a last line without a line ending", "[Game Settings]\nLevel=3", "Level", "3"},
        ReadCase{"a commented-out key", "[Game Settings]\n;Level=3\nLevel=1\n", "Level", "1"},
        ReadCase{"an equals sign inside the value", "[Game Settings]\nImage=a=b\n", "Image", "a=b"},
        ReadCase{"the key in another section", "[Other]\nLevel=3\n[Game Settings]\nImage=1\n", "Level", std::nullopt},
        ReadCase{"a key before any section", "Level=3\n[Game Settings]\n", "Level", std::nullopt},
        ReadCase{"an empty value", "[Game Settings]\nLevel=   \n", "Level", std::nullopt},
        ReadCase{"a missing key", "[Game Settings]\nImage=1\n", "Level", std::nullopt},
        ReadCase{"a key name that is only a prefix", "[Game Settings]\nLevels=3\n", "Level", std::nullopt},
        ReadCase{"a section name with more after it", "[Game Settings 2]\nLevel=3\n", "Level", std::nullopt},
        ReadCase{"NUL bytes around the section", QByteArray("\0\0\0\n[Game Settings]\nLevel=2\n\0\0", 29), "Level", "2"},
        ReadCase{"an accented value kept as Latin-1", "[Game Settings]\nImage=\xe9t\xe9\n", "Image", QString::fromUtf8("été")}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return TestName(info.param.what); });

TEST(SettingConversionTest, NumbersAndTruthValuesConvertAsStored) {
    const struct {
        const char* text;
        std::optional<int16_t> number;
        std::optional<bool> truth;
    } cases[] = {
        {"2", 2, true},
        {" 2 ", 2, true},
        {"+7", 7, true},
        {"0", 0, false},
        {"-0", 0, false},
        {"007", 7, true},
        {"2.5", 2, true},
        {"3.5", 4, true},
        {"2.51", 3, true},
        {"-2.5", -2, true},
        {"0.4", 0, true},
        {".5", 0, true},
        {"4.", 4, true},
        {"-32768", -32768, true},
        {"32767", 32767, true},
        {"32767.5", std::nullopt, true},
        {"-32768.5", -32768, true},
        {"32768", std::nullopt, true},
        {"-32769", std::nullopt, true},
        {"99999999999999999999", std::nullopt, true},
        {"0.000", 0, false},
        {"True", std::nullopt, true},
        {"FALSE", std::nullopt, false},
        {"true", std::nullopt, true},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"2x", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"- 2", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"Yes", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored value \"") + c.text + "\"");
        EXPECT_EQ(SettingToInt16(c.text), c.number);
        EXPECT_EQ(SettingToBool(c.text), c.truth);
    }
}

// Places where a save cannot be made: nothing is written, nothing breaks, and a file already
// there stays as it was.
TEST(SettingsUnwritableTest, ASaveThatCannotBeMadeIsIgnored) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Put(folder.filePath("file"), "not a folder");
    const QString inFile = folder.filePath("file/Twindle.ini");
    Settings(inFile).WriteSetting("Image", "4");
    EXPECT_EQ(Contents(folder.filePath("file")), "not a folder");
    EXPECT_EQ(Settings(inFile).ReadSetting("Image"), std::nullopt);

    Settings("/proc/Twindle.ini").WriteSetting("Image", "4");
    EXPECT_FALSE(QFile::exists("/proc/Twindle.ini"));
}

// A player who may not write in the game's folder (root may write anywhere, so the save runs in
// a child process that gives up root first).
TEST(SettingsUnwritableTest, AFolderWithoutWriteAccessKeepsTheOldFile) {
    // The child must see this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString path = locked + "/Twindle.ini";
    Put(path, "[Game Settings]\r\nImage=1\r\n");
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0555), 0);
    EXPECT_EXIT(
        {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            SaveChoices(Settings(path), "4", "1", "1", "False", "True");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=1\r\n");
    chmod(QFile::encodeName(locked).constData(), 0755);
}

// The disk fills up, or the program is killed, while the new file is being written: the old
// file is still whole. A small file-size limit makes the write fail part way, as a full disk would.
TEST(SettingsInterruptedTest, AWriteThatBreaksOffLeavesTheOldFileWhole) {
    // The child must see this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Twindle.ini");
    QByteArray old = "[Game Settings]\r\nImage=1\r\n";
    old += "; " + QByteArray(8000, 'n') + "\r\n";
    Put(path, old);
    const auto limitFileSize = [] {
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EXIT(
        {
            limitFileSize();
            Settings(path).WriteSetting("Image", "4");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "")
        << "the write did not break off";
    EXPECT_EQ(Contents(path), old) << "the program was killed during a save";
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            limitFileSize();
            Settings(path).WriteSetting("Image", "4");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Contents(path), old) << "the disk was full during a save";
    Settings(path).WriteSetting("Image", "4");
    EXPECT_TRUE(Contents(path).startsWith("[Game Settings]\r\nImage=4\r\n; nnn")) << "a save with room failed";
}

// A full disk: not even the lock beside the file can be made. The save gives up at once instead of
// waiting as for another copy, says why under twindle.settings, and leaves the file as it was.
TEST(SettingsInterruptedTest, ASaveOnAFullDiskFailsAtOnceAndSaysSo) {
    // The child must see this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Twindle.ini");
    const QByteArray old = "[Game Settings]\r\nImage=1\r\n";
    Put(path, old);
    const auto fillDisk = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EXIT(
        {
            fillDisk();
            LogCapture log(QStringLiteral("twindle.settings.info=true"));
            QElapsedTimer timer;
            timer.start();
            Settings(path).WriteSettings({{"Image", "4"}, {"Level", "2"}});
            const bool quick = timer.elapsed() < Settings::LockWait.count() / 2;
            const auto lines = log.Lines("twindle.settings");
            const bool said = lines.size() == 1 && lines[0].contains("full");
            if (!quick) std::fprintf(stderr, "the save waited %lld ms\n", static_cast<long long>(timer.elapsed()));
            for (const QString& line : lines) std::fprintf(stderr, "logged: %s\n", qPrintable(line));
            _exit(quick && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(), "Twindle.ini");
}

// The window's start-up reads its keys in one reading pass: each file gives its own values, and a
// save during the pass is read back, not the values read before it.
TEST_F(SettingsFileTest, AReadingPassGivesEachFilesValuesAndWhatASaveWrote) {
    const QString other = folder.filePath("Other.ini");
    Put(path, "[Game Settings]\r\nImage=2\r\nLevel=3\r\n");
    Put(other, "[Game Settings]\r\nImage=5\r\n");
    const SettingsReadingPass pass;
    EXPECT_EQ(settings.ReadSetting("Image"), "2");
    EXPECT_EQ(Settings(other).ReadSetting("Image"), "5") << "a second file gave the first file's value";
    EXPECT_EQ(settings.ReadSetting("Level"), "3");
    Settings(path).WriteSetting("Level", "1");
    EXPECT_EQ(settings.ReadSetting("Level"), "1") << "a value saved during the pass was read as it was before the save";
    EXPECT_EQ(settings.ReadSetting("Image"), "2");
}

// Settings files that are damaged or are not files at all: reads give what they can, quickly,
// and a save keeps every byte it does not change.
TEST_F(SettingsFileTest, DamagedFilesAreReadSafelyAndKeptBytForByte) {
    QByteArray garbage(64 * 1024, '\0');
    for (auto& b : garbage) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    QByteArray manySections;
    for (int i = 0; i < 20000; ++i) manySections += "[Section " + QByteArray::number(i) + "]\nImage=" + QByteArray::number(i % 5) + "\n";
    const QByteArray longLine = "[Game Settings]\nImage=" + QByteArray(600 * 1024, '7') + "\nLevel=2\n";
    const struct {
        const char* what;
        QByteArray file;
        std::optional<QString> level;
    } cases[] = {
        {"random bytes", garbage, std::nullopt},
        {"random bytes before the section", garbage + "\n[Game Settings]\nLevel=2\n", "2"},
        {"twenty thousand other sections", manySections + "[Game Settings]\nLevel=2\n", "2"},
        {"a line of 600,000 characters", longLine, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.file);
        EXPECT_EQ(settings.ReadSetting("Level"), c.level);
        settings.WriteSetting("Level", "3");
        const QByteArray after = Contents(path);
        EXPECT_EQ(settings.ReadSetting("Level"), "3");
        const qsizetype kept = c.file.lastIndexOf("Level=") < 0 ? c.file.size() : c.file.lastIndexOf("Level=");
        EXPECT_EQ(after.first(kept), c.file.first(kept)) << "the save changed bytes it had no business with";
    }
}

// A file past the first megabyte is read only there, and never rewritten: a save keeps it aside
// whole and starts the file afresh, so that this save and the later ones are kept.
TEST_F(SettingsFileTest, AHugeFileIsReadOnlyAtItsStartAndKeptAsideWholeByTheNextSave) {
    QByteArray huge = "[Game Settings]\nImage=2\n";
    huge += QByteArray(Settings::MaxFileSize, ';');
    huge += "\nLevel=3\n";
    Put(path, huge);
    EXPECT_TRUE(Settings::TooLarge(path));
    EXPECT_EQ(settings.ReadSetting("Image"), "2");
    EXPECT_EQ(settings.ReadSetting("Level"), std::nullopt) << "a key beyond the first megabyte was read";
    settings.WriteSetting("Image", "4");
    EXPECT_EQ(Contents(Settings::TooLargeAside(path)), huge) << "the huge file was not kept aside whole";
    EXPECT_EQ(settings.ReadSetting("Image"), "4") << "the save was not kept";
    EXPECT_LT(Contents(path).size(), 100) << "the file was not started afresh";
    EXPECT_FALSE(Settings::TooLarge(path));
    settings.WriteSetting("Level", "2");
    EXPECT_EQ(settings.ReadSetting("Level"), "2") << "a later save was not kept";
    EXPECT_EQ(settings.ReadSetting("Image"), "4");
}

TEST_F(SettingsFileTest, ASettingsFileThatIsNoFileIsLeftAlone) {
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder named Twindle.ini", [&] { return QDir().mkdir(path); }},
        {"a pipe named Twindle.ini", [&] { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }},
        {"a link to an endless device", [&] { return QFile::link("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const QFileInfo before(path);
        EXPECT_EQ(settings.ReadSetting("Level"), std::nullopt);
        SaveChoices(settings, "4", "1", "1", "False", "True");
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_FALSE(after.isFile() && !after.isSymLink()) << "the save replaced it with a file";
        if (before.isDir()) ASSERT_TRUE(QDir().rmdir(path));
        else ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(SettingsFileTest, NamesAndValuesThatWouldBreakTheFileAreNotWritten) {
    Put(path, "[Game Settings]\r\nImage=1\r\n");
    settings.WriteSetting("Image", "4\r\n[Other]");
    settings.WriteSetting("Level=2", "3");
    settings.WriteSetting("", "3");
    settings.WriteSetting("[Level]", "3");
    settings.WriteSetting("Level", QString::fromUtf8("\u263a"));
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=1\r\n");
}

} // namespace

namespace {

// A save that cannot reach the file changes nothing the player sees and leaves a line under
// twindle.settings, which is quiet unless switched on.
TEST(SettingsDiagnostics, ASettingThatCannotBeWrittenLeavesAQuietLine) {
    QTemporaryDir dir;
    const QString blocked = QDir(dir.path()).filePath(QStringLiteral("a-file"));
    Put(blocked, "not a folder");
    const Settings settings(blocked + QStringLiteral("/Twindle.ini"));
    {
        LogCapture quiet;
        settings.WriteSetting("Image", "2");
        EXPECT_TRUE(quiet.Lines("twindle.settings").empty()) << "the category speaks without being switched on";
    }
    LogCapture log(QStringLiteral("twindle.settings.info=true"));
    settings.WriteSetting("Image", "2");
    const auto lines = log.Lines("twindle.settings");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Image"))) << lines[0].toStdString();
    EXPECT_EQ(Contents(blocked), "not a folder");
}

constexpr char Bom[] = "\xEF\xBB\xBF";

// Some editors save the file with a UTF-8 byte-order mark before its first line.
TEST_F(SettingsFileTest, AByteOrderMarkAtTheStartIsSkippedWhenReadingAndKeptWhenSaving) {
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"a file of the five choices", QByteArray(Bom) + "[Game Settings]\r\nImage=2\r\nLevel=3\r\nStrategy=2\r\n",
         QByteArray(Bom) + "[Game Settings]\r\nImage=5\r\nLevel=1\r\nStrategy=1\r\nScoring=True\r\nSound=False\r\n"},
        {"a file with another section first", QByteArray(Bom) + "[Other]\nImage=9\n[Game Settings]\nImage=2\n",
         QByteArray(Bom) + "[Other]\nImage=9\n[Game Settings]\nImage=5\nLevel=1\nStrategy=1\nScoring=True\nSound=False\n"},
        {"a file of nothing but the mark", QByteArray(Bom),
         QByteArray(Bom) + "[Game Settings]\r\nImage=5\r\nLevel=1\r\nStrategy=1\r\nScoring=True\r\nSound=False\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.before);
        if (c.before.contains("Image=2")) {
            EXPECT_EQ(settings.ReadSetting("Image"), "2") << "the stored choice was not read";
        }
        EXPECT_EQ(settings.ReadSetting("Other"), std::nullopt);
        SaveChoices(settings, "5", "1", "1", "True", "False");
        EXPECT_EQ(Contents(path), c.after) << "the save did not keep the mark or added a second section";
        EXPECT_EQ(settings.ReadSetting("Image"), "5");
    }
}

// A mark anywhere but at the very start is part of the line it stands in.
TEST_F(SettingsFileTest, AByteOrderMarkInsideTheFileIsNoMark) {
    Put(path, QByteArray("[Other]\n") + Bom + "[Game Settings]\nImage=2\n");
    EXPECT_EQ(settings.ReadSetting("Image"), std::nullopt);
}

// A close killed in the middle of its save leaves the unfinished new file beside the settings;
// the next save removes it, so nothing is left lying about.
TEST_F(SettingsFileTest, TheUnfinishedFileOfAKilledSaveGoesWithTheNextSave) {
    Put(path, "; mine\r\n[Game Settings]\r\nImage=2\r\n");
    Put(path + ".saving", "[Game Settings]\r\nImage=3\r\nLev");
    SaveChoices(settings, "4", "2", "1", "False", "True");
    EXPECT_EQ(Contents(path), "; mine\r\n[Game Settings]\r\nImage=4\r\nLevel=2\r\nStrategy=1\r\nScoring=False\r\nSound=True\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Twindle.ini"})
        << "the killed save's file is still there";
    // Also when the next save finds nothing to change.
    Put(path + ".saving", "[Game Settings]\r\nImage=3\r\nLev");
    SaveChoices(settings, "4", "2", "1", "False", "True");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Twindle.ini"})
        << "the killed save's file is still there after a save that changed nothing";
}

// A copy of the game killed while it held the lock of the settings file does not keep the next
// copy from saving: a lock whose process is gone is taken over at once.
TEST_F(SettingsFileTest, ALockLeftByAKilledCopyIsTakenOver) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheLockOfAKilledCopy());
    ASSERT_TRUE(QFile::exists(path + ".lock"));
    QElapsedTimer timer;
    timer.start();
    settings.WriteSettings({{"Image", "3"}, {"Level", "2"}});
    EXPECT_LT(timer.elapsed(), Settings::LockWait.count()) << "the save waited for a copy that is gone";
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=3\r\nLevel=2\r\n");
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

// A copy killed while it took over a dead copy's lock leaves both behind: the dead copy's lock and
// Qt's second lock file of the takeover, made but still empty. The next save still gets through.
TEST_F(SettingsFileTest, ALockLeftByAKilledCopyIsTakenOverWhenATakeoverWasKilledToo) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheLockOfAKilledCopy());
    Put(path + ".lock.rmlock", "");
    settings.WriteSettings({{"Image", "3"}, {"Level", "2"}});
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=3\r\nLevel=2\r\n") << "the save was dropped";
    EXPECT_FALSE(QFile::exists(path + ".lock"));
    EXPECT_FALSE(QFile::exists(path + ".lock.rmlock"));
}

// While another live copy holds the lock, a save waits for it briefly and then leaves the file to it.
TEST_F(SettingsFileTest, ASaveWaitsBrieflyForAnotherCopysSaveAndThenLeavesTheFileToIt) {
    Put(path, "[Game Settings]\r\nImage=2\r\n");
    QLockFile other(path + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    QElapsedTimer timer;
    timer.start();
    settings.WriteSettings({{"Image", "3"}});
    EXPECT_GE(timer.elapsed(), Settings::LockWait.count() / 2) << "the save did not wait for the other copy";
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=2\r\n");
    other.unlock();
    settings.WriteSettings({{"Image", "3"}});
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=3\r\n");
}

// Most closes change nothing: such a save leaves the file and the folder as they are without
// taking the lock, so it neither waits behind another copy's save nor flushes a lock to the disk.
// What a killed save left beside the file still goes with it (see above).
TEST_F(SettingsFileTest, ASaveThatChangesNothingLeavesTheFileAloneWithoutTheLock) {
    const QByteArray stored = "; mine\r\n[Game Settings]\r\nImage=2\r\nLevel=3\r\n";
    Put(path, stored);
    QLockFile other(path + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    LogCapture log(QStringLiteral("twindle.settings.info=true"));
    settings.WriteSettings({{"Level", "3"}, {"Image", "2"}});
    EXPECT_TRUE(log.Lines("twindle.settings").empty())
        << "the save waited for the lock and gave up: " << log.Lines("twindle.settings").front().toStdString();
    EXPECT_EQ(Contents(path), stored);
    other.unlock();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Twindle.ini"});
}

// A lock file that names no owner (its copy was killed as it made it) holds a save up only briefly.
TEST_F(SettingsFileTest, AnEmptyLockFileIsTakenOverOnceItIsOld) {
    Put(path + ".lock", "");
    settings.WriteSettings({{"Image", "3"}});
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=3\r\n");
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

} // namespace

namespace {

// A lock file as Qt's lock writes it: the process, the program and the host, one a line.
QByteArray LockNaming(qint64 pid) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return QByteArray::number(pid) + "\ntwindle\n" + host + "\n";
}

// What lies in the folder of the settings, by name.
std::string Entries(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// A process id that belonged to a process that has ended.
qint64 DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Saves killed while they took over a dead copy's lock leave a chain of Qt's takeover files
// ("Twindle.ini.lock.rmlock", "...rmlock.rmlock", ...), each naming a process that is gone or, when
// the kill came as it was made, none. However young, none of them is anybody's: the next save
// clears them and saves, without waiting for them.
TEST_F(SettingsFileTest, AChainOfLockFilesLeftByKilledSavesIsClearedAndTheSaveGoesThrough) {
    const struct {
        const char* what;
        bool mainLock;     // the killed copy's own lock is there as well
        bool namesProcess; // the files name the process that made them
        int chain;         // how many takeover files are left
    } cases[] = {
        {"seventeen empty takeover files", false, false, 17},
        {"seventeen takeover files of ended processes", false, true, 17},
        {"a dead copy's lock and its chain of empty takeover files", true, false, 17},
        {"a dead copy's lock and a chain naming ended processes", true, true, 5},
        {"an empty lock made just now", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& left : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(left));
        Put(path, "; mine\r\n[Game Settings]\r\nImage=2\r\n");
        QString name = path + ".lock";
        if (c.mainLock) Put(name, c.namesProcess ? LockNaming(DeadPid()) : QByteArray());
        for (int i = 0; i < c.chain; ++i) {
            name += ".rmlock";
            Put(name, c.namesProcess ? LockNaming(DeadPid()) : QByteArray());
        }
        QElapsedTimer timer;
        timer.start();
        settings.WriteSettings({{"Image", "3"}, {"Level", "2"}});
        EXPECT_LT(timer.elapsed(), Settings::LockWait.count() / 2) << "the save waited for files that are nobody's";
        EXPECT_EQ(Contents(path), "; mine\r\n[Game Settings]\r\nImage=3\r\nLevel=2\r\n") << "the save was dropped";
        EXPECT_EQ(Entries(folder), "Twindle.ini")
            << "lock files are left beside the settings";
    }
}

// A takeover file that a live copy holds is that copy's: a save leaves it alone.
TEST_F(SettingsFileTest, ATakeoverFileALiveCopyHoldsIsLeftToIt) {
    QLockFile live(path + ".lock.rmlock");
    ASSERT_TRUE(live.tryLock(0));
    settings.WriteSettings({{"Image", "3"}});
    EXPECT_EQ(Contents(path), "[Game Settings]\r\nImage=3\r\n");
    EXPECT_TRUE(QFile::exists(path + ".lock.rmlock")) << "a live copy's takeover file was removed";
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

// Copies killed at random moments of their saves, again and again: whatever they leave behind,
// the next save gets through at once and leaves nothing but the settings.
TEST_F(SettingsFileTest, SavesKilledOverAndOverLeaveNothingThatStopsTheNextSave) {
    Put(path, "; mine\r\n[Game Settings]\r\nImage=2\r\n");
    auto* random = QRandomGenerator::global();
    for (int kill = 0; kill < 150; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) Settings(path).WriteSettings({{"Image", QString::number(1 + i % 5)}});
        }
        usleep(random->bounded(200, 4000));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    QElapsedTimer timer;
    timer.start();
    settings.WriteSettings({{"Image", "4"}, {"Level", "3"}});
    EXPECT_LT(timer.elapsed(), Settings::LockWait.count() / 2) << "the save waited for copies that are gone";
    EXPECT_EQ(Contents(path), "; mine\r\n[Game Settings]\r\nImage=4\r\nLevel=3\r\n") << "the save was dropped";
    EXPECT_EQ(Entries(folder), "Twindle.ini")
        << "lock files are left beside the settings";
}

} // namespace
