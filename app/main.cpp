#include "catalogue.h"
#include "endprogram.h"
#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Twindle"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.twindle.Twindle"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadWindowPicture(QStringLiteral("twindle")))));
    int rc = 0;
    // Left to the end of the process: the audio library can trip over its own teardown.
    auto* sound = new AudioSinkSound;
    {
        ArenaSeams seams;
        seams.TimeOfDay = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
        seams.Pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0)); };
        seams.Sound = sound;
        seams.SettingsPath = Settings::DefaultPath();
        seams.ScreenSize = [] {
            const QScreen* s = QGuiApplication::primaryScreen();
            return s ? s->size() : QSize();
        };
        frmArena arena(std::move(seams));
        arena.show();
        rc = app.exec();
    }
    // The window's close has written the settings and stopped the sound; the process ends here,
    // without the audio library's teardown.
    EndProgram(rc);
}
