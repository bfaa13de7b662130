#include "arena/controls/timercontrol.h"

#include <algorithm>

TimerControl::TimerControl(QObject* parent, const QString& name, int interval) : QObject(parent), lngInterval(interval) {
    setObjectName(name);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &TimerControl::Tick);
}

// A new interval restarts the count from now, so an interval set during a tick governs the next one.
void TimerControl::SetInterval(int ms) {
    lngInterval = ms;
    if (blnEnabled) timer.start(std::max(0, lngInterval));
}

// Switching on a timer that is already on leaves its count alone.
void TimerControl::SetEnabled(bool on) {
    if (on == blnEnabled) return;
    blnEnabled = on;
    if (on)
        timer.start(std::max(0, lngInterval));
    else
        timer.stop();
}
