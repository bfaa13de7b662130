// Without a working sound server the game stays silent and nothing waits: each case runs a small
// program that plays and stops sounds and ends through EndProgram, in its own process, because
// the sound server connection is made once per process.
#include "tests/common/testname.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct SilentCase {
    std::string what;
    std::function<void(QProcessEnvironment&, const QString& folder)> setUp;
};

// A listening socket whose connections are never accepted nor answered.
class SilentSocket {
public:
    explicit SilentSocket(const QString& path) {
        const QByteArray name = path.toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0)) {
            close(fd);
            fd = -1;
        }
    }
    ~SilentSocket() {
        if (fd >= 0) close(fd);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool IsListening() const { return fd >= 0; }

private:
    int fd = -1;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.what; }

class NoSoundServerTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(NoSoundServerTest, PlayAndStopReturnAtOnceAndTheProgramEndsCleanly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A server that accepts connections and never answers them.
    const SilentSocket silentServer(folder.filePath("silent.sock"));
    ASSERT_TRUE(silentServer.IsListening());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder.path());
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    environment.remove("PULSE_SERVER");
    GetParam().setUp(environment, folder.path());

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(SOUND_CHILD_PATH, {"0"});
    ASSERT_TRUE(child.waitForFinished(20000)) << "the game hung without a sound server";
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the game crashed without a sound server";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.endsWith("ended")) << "the game's last output was lost: " << output.toStdString();
    const auto slowest = QRegularExpression(R"(slowest call: ([0-9.]+) ms)").match(output);
    ASSERT_TRUE(slowest.hasMatch()) << output.toStdString();
    // Loose on purpose: the point is that no call waits for the missing server.
    EXPECT_LT(slowest.captured(1).toDouble(), 100.0) << "a sound call held the window for long";
    RecordProperty("slowest_call_ms", slowest.captured(1).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, NoSoundServerTest,
    ::testing::Values(
        SilentCase{"no sound server at all",
                   [](QProcessEnvironment& env, const QString& folder) {
                       env.insert("PULSE_SERVER", "unix:" + folder + "/nobody-here");
                   }},
        SilentCase{"no runtime folder to find a server in",
                   [](QProcessEnvironment& env, const QString&) { env.remove("XDG_RUNTIME_DIR"); }},
        SilentCase{"a sound server that never answers",
                   [](QProcessEnvironment& env, const QString& folder) {
                       env.insert("PULSE_SERVER", "unix:" + folder + "/silent.sock");
                   }}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return TestName(info.param.what); });

} // namespace
