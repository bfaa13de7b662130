// The desktop ends a running game with a signal: SIGTERM when the session logs out or the machine
// shuts down, SIGHUP when the terminal it was started from closes, SIGINT for Ctrl+C. The game
// then closes as when the player quits: the settings are saved and the process ends cleanly.
// Each case runs the real program, a copy of its own in a folder of its own, so that its
// settings file is written there.
#include "services/settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct EndCase {
    const char* What;
    int Signal;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.What; }

// A copy of the real program in a folder of its own, with a settings file that names only the
// image set (the save at close adds the other keys), started with the given signals ignored and
// every other end request at its default, whatever the test runner's own dispositions are.
class RunningGame {
public:
    explicit RunningGame(std::vector<int> ignored = {}) : ignoredSignals(std::move(ignored)) {}

    void Start() {
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("twindle"));
        ASSERT_TRUE(::link(TWINDLE_PROGRAM, program.toLocal8Bit().constData()) == 0 ||
                    QFile::copy(QStringLiteral(TWINDLE_PROGRAM), program));
        QFile file(Ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Game Settings]\nImage=1\n");
        file.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No sound server: the game's start says what to do aloud, which would reach the sound
        // server the real-sound tests listen to.
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.filePath(QStringLiteral("no-sound-server")));
        environment.insert(QStringLiteral("HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(folder.path());
        game.setChildProcessModifier([this] {
            for (const int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, SIG_DFL);
            for (const int sig : ignoredSignals) ::signal(sig, SIG_IGN);
        });
        game.start(program, {});
        ASSERT_TRUE(game.waitForStarted(10000));
        // A request is sent once the game listens for SIGTERM: before that it is no game yet.
        for (int i = 0; i < 600 && game.state() == QProcess::Running && !Catches(SIGTERM); ++i) QThread::msleep(50);
        ASSERT_TRUE(Catches(SIGTERM)) << "the game never listened for the desktop's requests";
    }

    // Whether the game catches that signal, from the kernel's record of its handlers.
    bool Catches(int signal) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(game.processId()));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigCgt:")) continue;
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signal - 1) & 1U) != 0;
        }
        return false;
    }

    // Never with a process id of 0: that would signal the test's own process group.
    void Send(int signal) {
        const qint64 pid = game.processId();
        ASSERT_GT(pid, 0) << "the game is not running";
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);
    }

    void ExpectACleanEndWithTheSettingsSaved() {
        ASSERT_TRUE(game.waitForFinished(30000)) << "the game did not end";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "the game was cut off where it stood";
        EXPECT_EQ(game.exitCode(), 0);
        Settings saved(Ini());
        EXPECT_EQ(saved.ReadSetting(QStringLiteral("Image")).value_or(QString()), QStringLiteral("1"));
        EXPECT_EQ(saved.ReadSetting(QStringLiteral("Level")).value_or(QString()), QStringLiteral("1"))
            << "the settings were not saved";
        EXPECT_EQ(saved.ReadSetting(QStringLiteral("Strategy")).value_or(QString()), QStringLiteral("1"));
        EXPECT_EQ(saved.ReadSetting(QStringLiteral("Sound")).value_or(QString()), QStringLiteral("True"));
    }

    QProcess game;

private:
    QString Ini() const { return folder.filePath(QStringLiteral("Twindle.ini")); }
    QTemporaryDir folder;
    std::vector<int> ignoredSignals;
};

class EndRequestTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndRequestTest, TheGameSavesItsSettingsAndEndsCleanly) {
    RunningGame running;
    ASSERT_NO_FATAL_FAILURE(running.Start());
    ASSERT_TRUE(running.Catches(GetParam().Signal)) << "the game does not listen for " << GetParam().What;
    ASSERT_NO_FATAL_FAILURE(running.Send(GetParam().Signal));
    running.ExpectACleanEndWithTheSettingsSaved();
}

// Started under nohup, the game outlives its terminal: the hangup it was told to ignore stays
// ignored, and a later logout still closes it properly.
TEST(EndRequest, AHangupIgnoredFromTheStartStaysIgnored) {
    RunningGame running({SIGHUP});
    ASSERT_NO_FATAL_FAILURE(running.Start());
    EXPECT_FALSE(running.Catches(SIGHUP));
    running.Send(SIGHUP);
    ASSERT_FALSE(running.game.waitForFinished(500)) << "the game ended on a hangup it was told to ignore";
    ASSERT_NO_FATAL_FAILURE(running.Send(SIGTERM));
    running.ExpectACleanEndWithTheSettingsSaved();
}

// Started with no display to open, the game says so and ends with code 1 instead of aborting.
TEST(StartWithoutADisplay, TheGameSaysWhyAndEndsWithCode1) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.filePath(QStringLiteral("no-sound-server")));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(folder.path());
    game.start(QStringLiteral(TWINDLE_PROGRAM), {});
    ASSERT_TRUE(game.waitForFinished(30000)) << "the game did not end";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "the game aborted";
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_TRUE(game.readAllStandardError().contains("display")) << "the game did not say why";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequestTest,
                         ::testing::Values(EndCase{"the session logging out (SIGTERM)", SIGTERM},
                                           EndCase{"its terminal closing (SIGHUP)", SIGHUP},
                                           EndCase{"Ctrl+C in its terminal (SIGINT)", SIGINT}),
                         [](const auto& info) {
                             return std::string(info.param.Signal == SIGTERM  ? "Logout"
                                                : info.param.Signal == SIGHUP ? "TerminalClosed"
                                                                              : "CtrlC");
                         });

} // namespace
