#pragma once

#include "players/children.h"

#include <QDialog>
#include <QList>
#include <QTimer>

class QToolButton;

// "Who is playing?": every child of the list as a large button of their token with their name
// under it, so that a child who cannot read finds their own picture. Arrows, Tab and Space or
// Enter choose as well as a click; a screen reader hears each button by the child's name. With
// switch scanning on, the focus steps over the buttons by itself and one switch (Space or Enter)
// chooses. Escape keeps the players as they were.
class WhoIsPlayingDialog : public QDialog {
    Q_OBJECT
public:
    WhoIsPlayingDialog(const Children& children, const QRect& screen, bool scanning, QWidget* parent = nullptr);

    // The chosen child's place in the list, once the dialog was accepted.
    int Chosen() const { return chosen; }
    QToolButton* ButtonOf(int place) const { return buttons.at(place); }
    const QTimer& ScanTimer() const { return scanTimer; }
    // One step of the scan, public so that a tick can be driven directly.
    void ScanStep();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QToolButton*> buttons;
    QTimer scanTimer;
    int chosen = -1;
};
