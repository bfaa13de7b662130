// Where the settings file lives: beside a portable copy of the game, or in the player's
// configuration folder when the game is installed in a folder the player may not write.
#include "services/settings.h"
#include "tests/common/logcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a check as a player without root's right to write anywhere: forked, so that it sees
// this test's folders, and exits 0 when every expectation held.
template <typename Check> void AsPlayer(Check check) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
            _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class SettingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0777), 0);
        program = root.filePath("bin");
        config = root.filePath("config");
        ASSERT_TRUE(QDir().mkdir(program));
        ASSERT_TRUE(QDir().mkdir(config));
        ASSERT_EQ(chmod(QFile::encodeName(config).constData(), 0777), 0);
    }
    void Lock() { ASSERT_EQ(chmod(QFile::encodeName(program).constData(), 0555), 0); }
    void TearDown() override { chmod(QFile::encodeName(program).constData(), 0755); }

    QTemporaryDir root;
    QString program, config;
};

TEST_F(SettingsLocationTest, APortableCopyKeepsItsSettingsBesideTheProgram) {
    EXPECT_EQ(Settings::PathFor(program, config), program + "/Twindle.ini");
}

TEST_F(SettingsLocationTest, AnInstalledCopyKeepsItsSettingsInTheConfigurationFolder) {
    Lock();
    const QString program = this->program, config = this->config;
    AsPlayer([&] {
        const QString path = Settings::PathFor(program, config);
        if (path != config + "/twindle/Twindle.ini") return false;
        // The folder is made by the first save, and the next start reads what was saved.
        Settings(path).WriteSetting("Image", "2");
        Settings(path).WriteSetting("Level", "3");
        return Settings::PathFor(program, config) == path && Settings(path).ReadSetting("Image") == "2" &&
               Settings(path).ReadSetting("Level") == "3" && !QFile::exists(program + "/Twindle.ini");
    });
    EXPECT_EQ(Contents(config + "/twindle/Twindle.ini"), "[Game Settings]\r\nImage=2\r\nLevel=3\r\n");
}

TEST_F(SettingsLocationTest, ASettingsFileBesideTheProgramIsUsedEvenWhenTheFolderIsLocked) {
    Put(program + "/Twindle.ini", "[Game Settings]\r\nImage=5\r\n");
    Lock();
    const QString program = this->program, config = this->config;
    AsPlayer([&] {
        const QString path = Settings::PathFor(program, config);
        return path == program + "/Twindle.ini" && Settings(path).ReadSetting("Image") == "5";
    });
}

// An installed copy whose folder already holds a Twindle.ini the player may not write: the save
// does not wait, goes to the configuration folder with every line of the old file, says so under
// twindle.settings, and the next start reads it from there first. The old file stays as it was.
TEST_F(SettingsLocationTest, ASaveThatCannotBeMadeBesideTheProgramGoesToTheConfigurationFolder) {
    const QByteArray old = "; my notes\r\n[Game Settings]\r\nImage=5\r\nLevel=1\r\n[Other]\r\nKeep=1\r\n";
    Put(program + "/Twindle.ini", old);
    Lock();
    const QString program = this->program, config = this->config;
    AsPlayer([&] {
        const QString path = Settings::PathFor(program, config);
        if (path != program + "/Twindle.ini") return false;
        LogCapture log(QStringLiteral("twindle.settings.info=true"));
        QElapsedTimer timer;
        timer.start();
        Settings(path, Settings::ConfigFile(config)).WriteSettings({{"Image", "2"}, {"Level", "3"}});
        if (timer.elapsed() >= Settings::LockWait.count() / 2) return false;
        if (log.Lines("twindle.settings").empty()) return false;
        const QString next = Settings::PathFor(program, config);
        return next == Settings::ConfigFile(config) && Settings(next).ReadSetting("Image") == "2";
    });
    EXPECT_EQ(Contents(program + "/Twindle.ini"), old);
    EXPECT_EQ(Contents(config + "/twindle/Twindle.ini"),
              "; my notes\r\n[Game Settings]\r\nImage=2\r\nLevel=3\r\n[Other]\r\nKeep=1\r\n");
}

TEST(SettingsConfigHomeTest, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(Settings::ConfigHome(), "/somewhere/config");
    qputenv("XDG_CONFIG_HOME", "relative/config"); // not absolute: ignored, as the base-directory rules say
    EXPECT_EQ(Settings::ConfigHome(), QDir::homePath() + "/.config");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Settings::ConfigHome(), QDir::homePath() + "/.config");
    if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}

// The record of games goes where the settings go: beside a portable copy's own settings file,
// in the player's data folder for an installed copy whose settings are in the configuration folder.
TEST_F(SettingsLocationTest, TheRecordOfGamesFollowsTheSettingsFile) {
    const QString data = root.filePath("data");
    EXPECT_EQ(Settings::ProgressPathFor(Settings::PathFor(program, config), program, data), program + "/progress.sqlite");
    EXPECT_EQ(Settings::ProgressPathFor(program + "/../bin/Twindle.ini", program + "/", data), program + "/progress.sqlite");
    Lock();
    const QString program = this->program, config = this->config;
    AsPlayer([&] {
        return Settings::ProgressPathFor(Settings::PathFor(program, config), program, data) ==
               data + "/twindle/progress.sqlite";
    });
}

TEST(SettingsDataHomeTest, FollowsXdgDataHomeAndFallsBackToDotLocalShare) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(Settings::DataHome(), "/somewhere/data");
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Settings::DataHome(), QDir::homePath() + "/.local/share");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::DataHome(), QDir::homePath() + "/.local/share");
    if (!saved.isNull()) qputenv("XDG_DATA_HOME", saved);
}

} // namespace
