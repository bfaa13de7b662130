#pragma once

#include "model/players.h"
#include "players/children.h"

#include <QDialog>
#include <QList>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;

// Options > Players…: how many players sit at the table, and for each a name, a token (a colour
// and a picture chosen from a strip) and whether the computer plays there, at which strength.
class PlayersDialog : public QDialog {
    Q_OBJECT
public:
    PlayersDialog(const Players& players, QWidget* parent = nullptr);

    // The table as chosen, once the dialog was accepted.
    const std::optional<Players>& Chosen() const { return chosen; }

    // The controls of one seat, by place from 0, for keyboard and tests alike.
    struct Seat {
        QGroupBox* Box = nullptr;
        QLineEdit* Name = nullptr;
        QComboBox* Colour = nullptr;
        QListWidget* Picture = nullptr;
        QComboBox* Plays = nullptr; // a person, or the computer at one of its strengths
    };
    const Seat& SeatAt(int place) const { return seats.at(place); }
    QSpinBox* Count() const { return countBox; }

    // The dialog is kept within that part of the screen: seats that do not fit scroll.
    void FitScreen(const QRect& screen);

    void accept() override;

    // A choice of the children in the list for each seat a person plays: choosing one gives the
    // seat that child's name and token; a name typed anew adds a child to the list.
    void OfferChildren(const Children& children);
    QComboBox* ChildPickerAt(int place) const { return childPickers.value(place); }

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void ShowSeats();
    QMargins Frame() const;
    void KeepOnScreen();
    void GiveFreeToken(int place);
    void PlaysChanged(int place);
    Player PlayerAt(int place) const;

    QSpinBox* countBox = nullptr;
    QScrollArea* scrSeats = nullptr;
    QWidget* paneSeats = nullptr;
    QLayout* rowCount = nullptr;
    QWidget* boxButtons = nullptr;
    QRect rectScreen;
    QList<Seat> seats;
    int seatsShown = 0; // the seats at the table when it last changed, new ones beyond
    std::optional<Players> chosen;
    QList<QComboBox*> childPickers;
};
