#include "app/desktopseams.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <deque>
#include <memory>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace {

// The player's input that comes during the pause before a pair is judged waits for its end, and is
// then handled in the order it came, as it would behind a sleeping thread. The gate takes each
// press, release, move, wheel turn, key and menu shortcut as it reaches a window (or, for a
// shortcut, its command) and keeps a copy; after the pause it hands them back one per turn of the
// event loop, while anything newer queues behind them. While another hand plays (the computer's
// turn) the player's presses, keys and wheel turns are dropped instead: they are not for the next
// turn. A menu command by its shortcut still waits its turn. What is not the player's input passes:
// the window keeps being drawn, and a request to end the program (the close box, a signal from
// the desktop) is honoured at once. So is Quit Playing's own shortcut, ahead of the queue; once
// the window closes, the input still waiting is dropped.
class InputGate : public QObject {
public:
    InputGate() {
        replay.setSingleShot(true);
        replay.setInterval(0);
        connect(&replay, &QTimer::timeout, this, &InputGate::ReplayNext);
    }

    void BeginPause() {
        if (!watching) {
            QCoreApplication::instance()->installEventFilter(this);
            watching = true;
        }
        ++pauses;
    }
    void FinishPause() {
        --pauses;
        if (pauses == 0 && !held.empty()) replay.start();
    }
    bool Closed() const { return closed; }
    void DropPlayersInput(bool dropping) { droppingInput = dropping; }
    // The window is closing: the pause ends at once, the waiting input goes with it, and nothing
    // is held any more.
    void EndForClose() {
        closed = true;
        held.clear();
        replay.stop();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (closed || (pauses == 0 && held.empty())) return false;
        // What a replayed event sets off is its own handling; a pause inside it holds input again.
        if (replayingAt == pauses) return false;
        if (!IsPlayerInput(receiver, e) || EndsTheProgram(receiver, e)) return false;
        if (droppingInput && e->isInputEvent()) return true;
        held.push_back({receiver, std::unique_ptr<QEvent>(e->clone())});
        return true;
    }

private:
    struct HeldInput {
        QPointer<QObject> Receiver;
        std::unique_ptr<QEvent> Event;
    };

    static bool IsPlayerInput(const QObject* receiver, const QEvent* e) {
        if (e->type() == QEvent::Shortcut) return true;
        // The key's shortcut look-up is not held: its command, when it has one, is.
        if (e->type() == QEvent::ShortcutOverride) return false;
        return receiver->isWindowType() && (e->isInputEvent() || e->type() == QEvent::Leave);
    }
    static bool EndsTheProgram(QObject* receiver, const QEvent* e) {
        const auto* command = qobject_cast<QAction*>(receiver);
        return e->type() == QEvent::Shortcut && command && command->menuRole() == QAction::QuitRole;
    }

    void ReplayNext() {
        if (pauses > 0) return; // the pause's end starts the replay again
        while (!held.empty()) {
            HeldInput next = std::move(held.front());
            held.pop_front();
            if (!next.Receiver) continue; // its window has gone
            const int outer = std::exchange(replayingAt, pauses);
            QCoreApplication::sendEvent(next.Receiver, next.Event.get());
            replayingAt = outer;
            break;
        }
        if (pauses == 0 && !held.empty()) replay.start();
    }

    std::deque<HeldInput> held;
    QTimer replay;
    int pauses = 0;
    int replayingAt = -1;
    bool closed = false;
    bool droppingInput = false;
    bool watching = false;
};

// The window's thread waits in an event loop of its own that leaves every timer tick queued, and
// the gate holds the player's input meanwhile; a request to end the program cuts the pause short.
// The pause's own end comes from a timer file, which a loop that leaves the timers alone still
// watches.
void PauseWindowThread(int ms, InputGate& gate) {
    if (ms <= 0 || gate.Closed()) return;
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
        gate.BeginPause();
        const QEventLoop::ProcessEventsFlags held = QEventLoop::X11ExcludeTimers | QEventLoop::WaitForMoreEvents;
        while (!over && !gate.Closed()) QCoreApplication::processEvents(held);
        gate.FinishPause();
    }
    ::close(clock);
}

} // namespace

ArenaSeams DesktopSeams(SoundService& sound, QString settingsPath) {
    ArenaSeams seams;
    seams.TimeOfDay = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000; };
    auto gate = std::make_shared<InputGate>();
    seams.Pause = [gate](int ms) { PauseWindowThread(ms, *gate); };
    seams.EndPause = [gate] { gate->EndForClose(); };
    seams.DropPlayersInput = [gate](bool dropping) { gate->DropPlayersInput(dropping); };
    seams.Sound = &sound;
    seams.SettingsPath = std::move(settingsPath);
    seams.ScreenSize = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    };
    return seams;
}
