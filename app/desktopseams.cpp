#include "app/desktopseams.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTime>

#include <memory>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// The pause under way, if any; EndPause cuts it short.
struct PauseState {
    bool blnEnding = false;
};

// The window's thread waits in an event loop of its own that leaves the player's input and every
// timer tick queued, to be handled after the pause in the order they came, as a sleeping thread
// would. What is not the player's input is still served: the window keeps being drawn, and a
// request to end the program (a signal from the desktop, the close box) is honoured at once and
// cuts the pause short. The pause's own end comes from a timer file, which a loop that leaves the
// timers alone still watches.
void PauseWindowThread(int ms, PauseState& state) {
    if (ms <= 0) return;
    const int clock = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (clock < 0 || !QCoreApplication::instance()) {
        if (clock >= 0) ::close(clock);
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    itimerspec due{};
    due.it_value.tv_sec = ms / 1000;
    due.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    ::timerfd_settime(clock, 0, &due, nullptr);
    bool over = false;
    {
        QSocketNotifier end(clock, QSocketNotifier::Read);
        QObject::connect(&end, &QSocketNotifier::activated, [&over] { over = true; });
        state.blnEnding = false;
        const QEventLoop::ProcessEventsFlags held =
            QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers | QEventLoop::WaitForMoreEvents;
        while (!over && !state.blnEnding) QCoreApplication::processEvents(held);
    }
    ::close(clock);
}

} // namespace

ArenaSeams DesktopSeams(SoundService& sound, QString settingsPath) {
    ArenaSeams seams;
    seams.TimeOfDay = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
    auto pause = std::make_shared<PauseState>();
    seams.Pause = [pause](int ms) { PauseWindowThread(ms, *pause); };
    seams.EndPause = [pause] { pause->blnEnding = true; };
    seams.Sound = &sound;
    seams.SettingsPath = std::move(settingsPath);
    seams.ScreenSize = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    };
    return seams;
}
