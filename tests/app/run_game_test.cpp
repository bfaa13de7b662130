// The real start-up and end of the game (RunGame) on the offscreen platform, each case in a child
// process of its own: once the window's close is over, the program ends, whatever is still shown
// or still running on the window's thread.
#include "app/rungame.h"
#include "arena/frmarena.h"
#include "services/settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

struct AfterClose {
    const char* What;
    std::function<void(frmArena&)> Then; // what happens on the window's thread just after Quit Playing
};
void PrintTo(const AfterClose& c, std::ostream* os) { *os << c.What; }

// The game as the desktop runs it, a choice changed and Quit Playing chosen a moment after start,
// then c.Then; exits 0 when RunGame's event loop returned 0.
[[noreturn]] void RunAndQuit(const QString& path, const AfterClose& c) {
    alarm(20); // a program that never ends fails the case instead of holding up the run
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PULSE_SERVER", "unix:/nonexistent/sound-server");
    int argc = 1;
    char name[] = "twindle";
    char* argv[] = {name, nullptr};
    RunOptions options;
    options.SettingsPath = path;
    options.Shown = [&c](frmArena& arena) {
        QTimer::singleShot(100, &arena, [&arena, &c] {
            arena.mnuOptSound_Click();
            arena.mnuGameQuit_Click();
            c.Then(arena);
        });
    };
    options.End = [](int rc) { _exit(rc == 0 ? 0 : 3); };
    RunGame(argc, argv, options);
    _exit(4);
}

class ProgramEnds : public ::testing::TestWithParam<AfterClose> {};

TEST_P(ProgramEnds, OnceTheWindowHasClosed) {
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Twindle.ini");
    const AfterClose& c = GetParam();
    EXPECT_EXIT(RunAndQuit(path, c), ::testing::ExitedWithCode(0), "")
        << "the program did not end after its window closed (SIGALRM: it was still running 20 s later)";
    EXPECT_EQ(Settings(path).ReadSetting("Sound"), "False") << "the choice was not saved";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramEnds,
    ::testing::Values(
        AfterClose{"NothingElse", [](frmArena&) {}},
        // A window shown before Qt's own quit is carried out calls that quit off.
        AfterClose{"AWindowShownAtOnce",
                   [](frmArena& arena) { (new QWidget(&arena, Qt::Tool | Qt::FramelessWindowHint))->show(); }},
        // A handler that never returns to the event loop: the program ends all the same.
        AfterClose{"AHandlerThatNeverReturns",
                   [](frmArena&) {
                       for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                   }}),
    [](const auto& info) { return std::string(info.param.What); });

} // namespace
