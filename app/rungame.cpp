#include "app/rungame.h"

#include "access/accessiblecontrols.h"
#include "app/desktopseams.h"
#include "services/endprogram.h"
#include "app/endrequests.h"
#include "app/rooms.h"
#include "app/runninggame.h"
#include "arena/frmarena.h"
#include "ownsets/folderdeck.h"
#include "services/settings.h"
#include "services/sound.h"
#include "services/speech.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QThread>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Without a display to open (DISPLAY unset, or no X server behind it) Qt gives its reason and then
// aborts the program; the game ends with code 1 after the same message instead.
QtMessageHandler startupHandler = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (startupHandler) startupHandler(type, context, text);
    if (type != QtFatalMsg) return;
    EndFlush();
    _exit(EXIT_FAILURE);
}

// When the X server goes away under the game (it crashed, or the session ended without closing
// its programs), Qt says so and then ends the process at once through exit(1), from inside the
// event loop: the window never closes. exit() would first run the destructors of the audio
// library, which the sound thread may still be using, so the game ends before Qt's exit, as soon
// as Qt's message shows the display's connection broken, in a fixed order: the choices saved from
// the game's state alone (touching no widget and no display), the sound stopped on its thread,
// then the process ended with code 1. The save at exit stays for any other exit() from inside Qt;
// by then the audio library may be gone, so it leaves the sound thread alone.
frmArena* arenaAtExit = nullptr;
QtMessageHandler gameHandler = nullptr;

// Whether the X display's connection has broken, asked of the libxcb that Qt's X platform has
// loaded: the program does not link it, so that no other platform loads it and no symbol look-up
// at start-up passes it.
bool DisplayConnectionBroken() {
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    static const auto hasError = [] {
        QLibrary library(QStringLiteral("xcb"), 1);
        return library.load() ? reinterpret_cast<decltype(&xcb_connection_has_error)>(library.resolve("xcb_connection_has_error"))
                              : nullptr;
    }();
    return hasError && hasError(x11->connection()) != 0;
}

void GameMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (gameHandler) gameHandler(type, context, text);
    static bool ending = false;
    if (type == QtDebugMsg || type == QtInfoMsg || ending || !arenaAtExit || !DisplayConnectionBroken()) return;
    ending = true;
    frmArena* arena = std::exchange(arenaAtExit, nullptr);
    arena->SaveSettingsUnlessClosed();
    EndProgram(EXIT_FAILURE);
}

// Once the window's close is over the program ends, whatever else is still on the screen or queued.
// The event loop is told to stop at once: Qt's own quit after the last window has closed is called
// off by any window shown before it is carried out (a help pop-up that a screen reader's queued
// action opens, say), and a close of a window already closed quits nothing. Should the loop still
// not have returned after EndWithin, a watcher thread ends the process; the settings are saved by then.
constexpr std::chrono::milliseconds EndWithin{1000};

class CertainEnd {
public:
    void Begin() {
        QCoreApplication::exit(0);
        if (std::exchange(armed, true)) return;
        std::thread([returned = returned] {
            std::this_thread::sleep_for(EndWithin);
            if (returned->load()) return;
            EndFlush();
            _exit(EXIT_SUCCESS);
        }).detach();
    }
    // The event loop has returned: the program ends its own way.
    void Returned() { returned->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> returned = std::make_shared<std::atomic<bool>>(false);
    bool armed = false;
};

void SaveAtExit() {
    frmArena* arena = std::exchange(arenaAtExit, nullptr);
    if (!arena) return;
    arena->SaveSettingsUnlessClosed();
    EndFlush();
    _exit(EXIT_FAILURE);
}

} // namespace

int RunGame(int& argc, char** argv, const RunOptions& options) {
    startupHandler = qInstallMessageHandler(StartupMessage);
    QApplication app(argc, argv);
    gameHandler = startupHandler;
    // A set file opened while the game runs goes to the running game, which imports it.
    if (HandFilesToRunningGame(SetFilesAmong(QCoreApplication::arguments().mid(1)))) return EXIT_SUCCESS;
    qInstallMessageHandler(GameMessage);
    QApplication::setApplicationName(QStringLiteral("Twindle"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.twindle.Twindle"));
    int rc = 0;
    // Left to the end of the process: the audio library can trip over its own teardown.
    auto* sound = new AudioSinkSound(LoadGameWave);
    // So is the voice, whose thread starts after the first frame; a tile's sound cuts it off. It is
    // ended before the process, so that speech-dispatcher stops saying the game's last text.
    static SpeechService* const speech = MakeSpeechService().release();
    auto* tiles = new SpeechCuttingSound(*sound, *speech);
    {
        CertainEnd ending;
        // Before any control exists: an interface Qt makes for a control is kept for its lifetime.
        InstallAccessibleControls();
        ArenaSeams seams = DesktopSeams(*tiles, options.SettingsPath.isEmpty() ? Settings::DefaultPath() : options.SettingsPath);
        if (options.SettingsPath.isEmpty()) seams.SettingsFallbackPath = Settings::DefaultFallbackPath();
        seams.Closed = [&ending] { ending.Begin(); };
        // The window and its rooms read their settings from one read of the file.
        std::optional<SettingsReadingPass> startup(std::in_place);
        frmArena arena(std::move(seams));
        AttachRooms(arena, speech);
        startup.reset();
        // Logging out, a closed terminal or Ctrl+C close the window as Quit Playing does, and end
        // the program also when the window has closed already.
        EndRequests endRequests;
        QObject::connect(&endRequests, &EndRequests::Requested, &arena, [&arena, &ending] {
            arena.close();
            ending.Begin();
        });
        // The window carries the program icon already; the application takes the same one.
        QApplication::setWindowIcon(arena.windowIcon());
        arenaAtExit = &arena;
        std::atexit(SaveAtExit);
        arena.show();
        if (options.Shown) options.Shown(arena);
        rc = app.exec();
        ending.Returned();
        arenaAtExit = nullptr;
        // The window's close has written the settings and stopped the sound; the process ends here,
        // without the audio library's teardown and without taking the closed window apart, unless
        // the caller asks for that.
        speech->End();
        if (!options.End) EndProgram(rc);
    }
    options.End(rc);
    return rc;
}
