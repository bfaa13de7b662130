#include "app/rungame.h"

#include "access/accessiblecontrols.h"
#include "app/desktopseams.h"
#include "services/endprogram.h"
#include "app/endrequests.h"
#include "app/rooms.h"
#include "arena/frmarena.h"
#include "services/settings.h"
#include "services/sound.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Without a display to open (DISPLAY unset, or no X server behind it) Qt gives its reason and then
// aborts the program; the game ends with code 1 after the same message instead.
QtMessageHandler startupHandler = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (startupHandler) startupHandler(type, context, text);
    if (type != QtFatalMsg) return;
    std::fflush(nullptr);
    _exit(EXIT_FAILURE);
}

// When the X server goes away under the game (it crashed, or the session ended without closing
// its programs), Qt ends the process at once through exit(1), from inside the event loop: the
// window never closes, so its choices are saved here, from the game's state alone, touching no
// widget and no display. The process then ends as after a close, without the audio library's
// teardown, keeping Qt's code.
frmArena* arenaAtExit = nullptr;

void SaveAtExit() {
    frmArena* arena = arenaAtExit;
    if (!arena) return;
    arenaAtExit = nullptr;
    arena->SaveSettingsUnlessClosed();
    EndProgram(EXIT_FAILURE);
}

} // namespace

int RunGame(int& argc, char** argv, const RunOptions& options) {
    startupHandler = qInstallMessageHandler(StartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(startupHandler);
    QApplication::setApplicationName(QStringLiteral("Twindle"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.twindle.Twindle"));
    int rc = 0;
    // Left to the end of the process: the audio library can trip over its own teardown.
    auto* sound = new AudioSinkSound;
    {
        // Before any control exists: an interface Qt makes for a control is kept for its lifetime.
        InstallAccessibleControls();
        frmArena arena(DesktopSeams(*sound, options.SettingsPath.isEmpty() ? Settings::DefaultPath() : options.SettingsPath));
        AttachRooms(arena);
        // Logging out, a closed terminal or Ctrl+C close the window as Quit Playing does.
        EndRequests endRequests;
        QObject::connect(&endRequests, &EndRequests::Requested, &arena, [&arena] { arena.close(); });
        // The window carries the program icon already; the application takes the same one.
        QApplication::setWindowIcon(arena.windowIcon());
        arenaAtExit = &arena;
        std::atexit(SaveAtExit);
        arena.show();
        if (options.Shown) options.Shown(arena);
        rc = app.exec();
        arenaAtExit = nullptr;
        // The window's close has written the settings and stopped the sound; the process ends here,
        // without the audio library's teardown and without taking the closed window apart, unless
        // the caller asks for that.
        if (!options.End) EndProgram(rc);
    }
    options.End(rc);
    return rc;
}
