// The desktop ends a running game with a signal: SIGTERM when the session logs out or the machine
// shuts down, SIGHUP when the terminal it was started from closes, SIGINT for Ctrl+C. The game
// then closes as when the player quits: the settings are saved and the process ends cleanly.
// Each case runs the real program, a copy of its own in a folder of its own, so that its
// settings file is written there.
#include "settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct EndCase {
    const char* What;
    int Signal;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.What; }

// Whether the process catches that signal yet, from the kernel's record of its handlers.
bool Catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask >> (signal - 1) & 1U) != 0;
    }
    return false;
}

class EndRequestTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndRequestTest, TheGameSavesItsSettingsAndEndsCleanly) {
    const EndCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("twindle"));
    ASSERT_TRUE(::link(TWINDLE_PROGRAM, program.toLocal8Bit().constData()) == 0 ||
                QFile::copy(QStringLiteral(TWINDLE_PROGRAM), program));
    // A settings file that names only the image set: the save at close adds the other keys.
    const QString ini = folder.filePath(QStringLiteral("Twindle.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Game Settings]\nImage=1\n");
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(folder.path());
    game.start(program, {});
    ASSERT_TRUE(game.waitForStarted(10000));

    // The request is sent once the game listens for it: before that it is no game yet.
    for (int i = 0; i < 600 && game.state() == QProcess::Running && !Catches(game.processId(), c.Signal); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(Catches(game.processId(), c.Signal)) << "the game never listened for " << c.What;
    ASSERT_EQ(::kill(static_cast<pid_t>(game.processId()), c.Signal), 0);

    ASSERT_TRUE(game.waitForFinished(30000)) << "the game did not end";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "the game was cut off where it stood";
    EXPECT_EQ(game.exitCode(), 0);
    Settings saved(ini);
    EXPECT_EQ(saved.ReadSetting(QStringLiteral("Image")).value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(saved.ReadSetting(QStringLiteral("Level")).value_or(QString()), QStringLiteral("1")) << "the settings were not saved";
    EXPECT_EQ(saved.ReadSetting(QStringLiteral("Strategy")).value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(saved.ReadSetting(QStringLiteral("Sound")).value_or(QString()), QStringLiteral("True"));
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
