// Finding and loading the sound module. The module is loaded once per process, so each case runs
// the small sound program in a process of its own, without a sound server, and reads which module
// it loaded; a module that is missing or broken leaves the game silent and nothing waits.
#include "services/soundmodule.h"
#include "services/speechmodule.h"
#include "tests/common/testname.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ModuleCase {
    std::string what;
    // The module file the program is told to use; empty to let it look where it looks.
    std::function<QString(const QString& folder)> named;
    bool loads;
    // A line the game leaves under twindle.sound about the module it refused, when it refuses one.
    QString refusal = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words when it fails,
// instead of the bytes of the struct.
void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.what; }

class SoundModuleTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(SoundModuleTest, TheProgramPlaysThroughItOrRunsOnSilently) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder.path());
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    environment.insert("PULSE_SERVER", "unix:" + folder.path() + "/nobody-here");
    environment.remove("TWINDLE_SOUND_MODULE");
    environment.insert("QT_LOGGING_RULES", "twindle.sound.info=true");
    const QString named = GetParam().named ? GetParam().named(folder.path()) : QString();
    if (!named.isEmpty()) environment.insert("TWINDLE_SOUND_MODULE", named);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(SOUND_CHILD_PATH, {"0"});
    ASSERT_TRUE(child.waitForFinished(20000)) << "the game hung";
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the game crashed";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.endsWith("ended")) << "the game's last output was lost: " << output.toStdString();
    const auto slowest = QRegularExpression(R"(slowest call: ([0-9.]+) ms)").match(output);
    ASSERT_TRUE(slowest.hasMatch()) << output.toStdString();
    EXPECT_LT(slowest.captured(1).toDouble(), 100.0) << "a sound call held the window for long";

    const auto module = QRegularExpression(R"(sound module: ([^\n]*)\n)").match(output);
    ASSERT_TRUE(module.hasMatch()) << output.toStdString();
    // Silence without a module is no error to the player, only a line under twindle.sound.
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(errors.contains("twindle.sound: no sound module could be loaded"), !GetParam().loads) << errors.toStdString();
    if (!GetParam().refusal.isEmpty()) {
        EXPECT_TRUE(errors.contains(GetParam().refusal)) << "no line says why the module was refused: " << errors.toStdString();
    }
    if (!GetParam().loads) {
        EXPECT_EQ(module.captured(1), "none") << "a module that cannot play was taken for the sound module";
    } else if (!named.isEmpty()) {
        EXPECT_EQ(module.captured(1), named) << "the sound module it was told to use was not loaded";
    } else {
        EXPECT_TRUE(QFileInfo(module.captured(1)).isFile()) << "no sound module was found: " << output.toStdString();
        EXPECT_TRUE(SoundModuleCandidates(QFileInfo(SOUND_CHILD_PATH).absolutePath()).contains(module.captured(1)))
            << "the sound module came from somewhere it is not looked for: " << module.captured(1).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installs, SoundModuleTest,
    ::testing::Values(
        ModuleCase{"the module where the build put it", nullptr, true},
        ModuleCase{"the module named by its path", [](const QString&) { return QStringLiteral(SOUND_MODULE_PATH); },
                   true},
        ModuleCase{"no module at the place named",
                   [](const QString& folder) { return folder + "/no-such-module.so"; }, false},
        ModuleCase{"a file that is no library",
                   [](const QString& folder) {
                       QFile file(folder + "/broken.so");
                       if (file.open(QIODevice::WriteOnly)) file.write("not a library\n");
                       return file.fileName();
                   },
                   false},
        ModuleCase{"a library without the player factory",
                   [](const QString&) { return QStringLiteral(EMPTY_MODULE_PATH); }, false},
        ModuleCase{"a sound module of another version",
                   [](const QString&) { return QStringLiteral(OTHER_VERSION_MODULE_PATH); }, false,
                   QStringLiteral("is org.twindle.SoundOutput/0, the game needs org.twindle.SoundOutput/1")}),
    [](const ::testing::TestParamInfo<ModuleCase>& info) { return TestName(info.param.what); });

TEST(SoundModuleSearch, LooksBesideTheProgramThenInTheInstallThenInTheBuildThenInTheConfiguredPrefix) {
    const QByteArray named = qgetenv("TWINDLE_SOUND_MODULE");
    qunsetenv("TWINDLE_SOUND_MODULE");
    const QStringList candidates = SoundModuleCandidates("/opt/game/bin");
    // Restored before the first assertion, since a failing ASSERT_GE leaves the test at once. A
    // null value means the variable was unset, while one set to empty is put back as empty.
    if (!named.isNull()) qputenv("TWINDLE_SOUND_MODULE", named);
    const QString file = QFileInfo(SOUND_MODULE_PATH).fileName();
    // Guards the indexing below; the fourth entry is only counted, not compared.
    ASSERT_GE(candidates.size(), 4);
    EXPECT_EQ(candidates[0], "/opt/game/bin/" + file) << "not first beside the program";
    EXPECT_EQ(candidates[1], QString("/opt/game/" INSTALLED_MODULE_DIR "/") + file)
        << "not next where an install beside the program puts it";
    EXPECT_EQ(candidates[2], QFileInfo(SOUND_MODULE_PATH).absoluteFilePath())
        << "not next where the build put it, so a build could play through an older installed module";
}

// A module is taken for what it says it is: the sound module asked for as the game's own voice is
// refused with both names in the reason, and none of it is even mapped into the process.
TEST(ModuleKinds, AModuleOfAnotherKindIsRefusedBeforeItIsLoaded) {
    QStringList reasons;
    const auto voice = LoadFirstModuleOf<OwnVoiceModule>(
        {QStringLiteral(SOUND_MODULE_PATH)}, {}, [&](const QString&, const QString& why) { reasons << why; });
    EXPECT_EQ(voice.plugin, nullptr) << "the sound module was taken for a voice";
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_EQ(reasons[0], "it is org.twindle.SoundOutput/1, the game needs org.twindle.OwnVoice/1");
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains(QFileInfo(SOUND_MODULE_PATH).fileName().toUtf8()))
        << "the refused module was loaded into the game";
}

} // namespace
