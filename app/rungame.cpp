#include "rungame.h"

#include "desktopseams.h"
#include "endprogram.h"
#include "endrequests.h"
#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>
#include <QGuiApplication>

int RunGame(int& argc, char** argv, const RunOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Twindle"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.twindle.Twindle"));
    int rc = 0;
    // Left to the end of the process: the audio library can trip over its own teardown.
    auto* sound = new AudioSinkSound;
    {
        frmArena arena(DesktopSeams(*sound, options.SettingsPath.isEmpty() ? Settings::DefaultPath() : options.SettingsPath));
        // Logging out, a closed terminal or Ctrl+C close the window as Quit Playing does.
        EndRequests endRequests;
        QObject::connect(&endRequests, &EndRequests::Requested, &arena, [&arena] { arena.close(); });
        // The window carries the program icon already; the application takes the same one.
        QApplication::setWindowIcon(arena.windowIcon());
        arena.show();
        if (options.Shown) options.Shown(arena);
        rc = app.exec();
    }
    // The window's close has written the settings and stopped the sound; the process ends here,
    // without the audio library's teardown, unless the caller asks for it.
    if (!options.End) EndProgram(rc);
    options.End(rc);
    return rc;
}
