// The game's start-up as the player meets it: the window built as the program's main() builds it,
// with the real clock, pause, sound and settings, closed right after the in-play screen's first
// paint, and the process ended as the program ends it. The settings file is the first argument,
// so that a run never touches the player's own.
#include "desktopseams.h"
#include "endprogram.h"
#include "frmarena.h"
#include "settings.h"
#include "sound.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QTimer>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : win(window) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, win, [w = win] { w->close(); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* win;
    bool seen = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int rc = 0;
    auto* sound = new AudioSinkSound;
    {
        frmArena arena(DesktopSeams(*sound, argc > 1 ? QString::fromLocal8Bit(argv[1]) : Settings::DefaultPath()));
        FirstPaint filter(&arena);
        arena.centralWidget()->installEventFilter(&filter);
        arena.show();
        rc = app.exec();
    }
    EndProgram(rc);
}
