#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

// A timer of the window design: an interval in milliseconds and an enabled switch. While enabled
// it ticks every interval on the window's thread; an interval set during a tick applies from the
// next tick on.
class TimerControl : public QObject {
    Q_OBJECT
public:
    TimerControl(QObject* parent, const QString& name, int interval);

    int Interval() const { return lngInterval; }
    void SetInterval(int ms);
    bool Enabled() const { return blnEnabled; }
    void SetEnabled(bool on);

signals:
    void Tick();

private:
    QTimer timer;
    int lngInterval;
    bool blnEnabled = false;
};
