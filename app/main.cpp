#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>
#include <QThread>
#include <QTime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AudioSinkSound sound;
    ArenaSeams seams;
    seams.TimeOfDay = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
    seams.Pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0)); };
    seams.Sound = &sound;
    seams.SettingsPath = Settings::DefaultPath();
    frmArena arena(std::move(seams));
    arena.show();
    return app.exec();
}
