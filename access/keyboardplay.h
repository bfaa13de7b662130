#pragma once

#include "arena/controls/focusring.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class RoomHost;

// Play without a mouse: the focus over the board and the choice panel, the arrows, Tab, Space and
// Enter, F10 and Alt, and the focus ring. Every key reaches the game through the window's public
// handlers, exactly as a click does, pause and all; the game is learnt of through its signals.
class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    explicit KeyboardPlay(RoomHost* arena);

    // The board's focused tile, 0-based, kept while the focus is on the choice panel.
    int32_t FocusedTile() const;
    const FocusRing* Ring() const { return ringFocus; }
    // The board's tile with that index takes the focus, and the ring follows it.
    void FocusTile(int32_t index);
    // The index of a tile control of this window, or -1.
    int32_t TileIndexOf(const QObject* o) const;
    // While on, the ring shows without a key press, as switch scanning needs.
    void ShowRingAlways(bool on);
    // A click that a switch takes as its own press: true uses it up before the control sees it.
    void ClaimClicks(std::function<bool(QWidget* target, const QMouseEvent& click)> claim);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QWidget*> TabStops() const;
    QWidget* BoardStop() const;
    void FocusBoard();
    void MoveOnBoard(int key);
    void TurnTile(int32_t index, Qt::KeyboardModifiers shift);
    bool KeyPressed(QWidget* w, QKeyEvent* k);
    void FollowFocus(QObject* now);
    void UpdateRing();
    void GameDealt();

    RoomHost* arena;
    FocusRing* ringFocus = nullptr;
    QList<QWidget*> icons;          // the choice panel's, in the order Tab reaches them
    std::function<bool(QWidget*, const QMouseEvent&)> switchClaim;
    bool keysSeen = false;          // a key was pressed since the last mouse click
    bool altAlone = false;          // Alt is down with no other key or click since
    bool ringAlways = false;
    int32_t focusTile = 0;          // the board's focused tile, 0-based
};
