// The game's own start, play and quit, driven from inside: the game's own RunGame, with the real
// sound service and the settings file beside the program, a few tiles turned up with sound on,
// then Quit Playing, and the end through EndProgram, as the game's main() does. The argument (a run
// number) picks the image set, how long the last sound plays before the quit, and whether the
// player quits or the desktop asks the game to end (every fourth run, a SIGTERM as at logout). A second argument
// "return-from-main" ends by returning from main() instead, with the audio library's teardown, to
// show what EndProgram saves the game from.
// Exit codes: 0 after a clean quit; 3 when there is no audio output (no sound server reached);
// 4 when the game started without its application and desktop-file names.
#include "arena/controls/speedbar.h"
#include "arena/frmarena.h"
#include "app/rungame.h"

#include <QAction>
#include <QApplication>
#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Image sets whose tiles sound: Alphabet, Math and Sounds.
constexpr int16_t SoundingSets[] = {11, 12, 15};

void PlayAndQuit(frmArena& arena, int run) {
    // The desktop finds the running game by these names: its entry and its icon.
    if (QCoreApplication::applicationName() != QLatin1String("Twindle") ||
        QGuiApplication::desktopFileName() != QLatin1String("org.twindle.Twindle")) {
        std::fputs("the game started without its application and desktop-file names\n", stderr);
        QCoreApplication::exit(4);
        return;
    }
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        std::fputs("no audio output: no sound server was reached\n", stderr);
        QCoreApplication::exit(3);
        return;
    }
    arena.MenuItem(SoundingSets[run % 3])->trigger();
    if (!arena.ThisGame.Sound) arena.MenuItem(33)->trigger();
    // The shortest pause before a pair is judged, set the player's way.
    if (auto* bar = arena.findChild<SpeedBar*>(QStringLiteral("hsbSpeed"))) bar->SetValue(100);

    int sounded = 0;
    for (int i = 0; i < 3; ++i) {
        ImageControl* tile = arena.TileImage(i);
        if (!tile) continue;
        QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ++sounded;
        QTest::qWait(30);
    }
    // Quit while the last sound may still be playing, at a moment that differs from run to run.
    QTest::qWait(run * 37 % 200);
    std::printf("turned up %d tiles, quitting\n", sounded);
    if (run % 4 == 3)
        std::raise(SIGTERM);
    else
        arena.MenuItem(2)->trigger();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int run = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool returnFromMain = argc > 2 && std::strcmp(argv[2], "return-from-main") == 0;
    // Every fourth run ends by its own SIGTERM, which must reach the game whatever the runner
    // left it at.
    std::signal(SIGTERM, SIG_DFL);
    RunOptions options;
    options.Shown = [run](frmArena& arena) {
        QTimer::singleShot(0, &arena, [&arena, run] { PlayAndQuit(arena, run < 0 ? 0 : run); });
    };
    if (returnFromMain) options.End = [](int) {};
    return RunGame(argc, argv, options);
}
