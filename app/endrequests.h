#pragma once

#include <QObject>

class QSocketNotifier;

// The desktop's requests to end the program: SIGTERM when the session logs out or the machine
// shuts down, SIGHUP when the terminal it was started from goes away, SIGINT for Ctrl+C there.
// Each arrives as Requested() on the window's thread, so that the game can close as when the
// player quits it (settings saved, sound stopped) instead of being cut off where it stands.
// A second request of the same kind, while the first is being handled, ends the process at once.
// A signal that was ignored when the program started (nohup, a background job) stays ignored.
// One instance at a time; it puts the previous handling of the three signals back when it goes.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

signals:
    void Requested(int signalNumber);

private:
    void Drain();
    QSocketNotifier* notifier = nullptr;
};
