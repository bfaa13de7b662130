#pragma once

#include <QObject>

#include <cstdint>

class KeyboardPlay;
class QMouseEvent;
class QWidget;
class TimerControl;
class RoomHost;

// Switch scanning: with Options > Switch Scanning checked, the focus steps by itself over the
// face-down tiles, one step per second or per judging pause when that is longer, and one switch
// (Space, Enter, or a click anywhere on the board) turns the tile it stands on. The scan waits
// while a menu or the help pop-up is open, while the player is on the choice panel and at game
// over. The choice is kept in the settings file as Scanning.
class SwitchScan : public QObject {
    Q_OBJECT
public:
    SwitchScan(RoomHost* arena, KeyboardPlay& keys);

    bool Scanning() const { return scanning; }
    const TimerControl* ScanTimer() const { return scanTimer; }
    // One step of the scan, public so that a tick can be driven directly.
    void ScanStep();

private:
    void SetScanning(bool on);
    void RestartScan();
    void FollowJudgement();
    int32_t NextFaceDown(int32_t after) const;
    bool SwitchPressed(QWidget* target, const QMouseEvent& click);

    RoomHost* arena;
    KeyboardPlay& keys;
    TimerControl* scanTimer = nullptr;
    bool scanning = false;
};
