#pragma once

#include "printing/cardsheet.h"
#include "printing/printcardsdialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QPrinter;
class RoomHost;

// Images > Print Cards…: the set in play, built-in or own, printed as cards to cut out, on a
// printer through Qt's print dialog or into a PDF file, with a progress bar that can stop it.
class PrintingRoom : public QObject {
    Q_OBJECT
public:
    explicit PrintingRoom(RoomHost* arena);

    // Where the own set in play keeps its files; without it an own set's pictures are its faces.
    void SetOwnSetFolderSource(std::function<QString()> source);

    // The set in play as printed cards, and its name.
    std::vector<PrintedCard> CardsInPlay() const;
    QString SetNameInPlay() const;

    // The menu item: the dialog of choices, then the printing.
    void mnuPrintCards_Click();
    // Prints the set in play with those choices, with a progress bar over the window.
    PrintOutcome Print(const PrintChoices& choices);

    // Qt's print dialog, replaceable for tests: whether the printer was set up and accepted.
    std::function<bool(QPrinter& printer)> AskPrinter;
    // Runs on the dialog of choices before it is shown; nothing by default.
    std::function<void(PrintCardsDialog& dialog)> OnDialog;
    // The dialog of choices while it is open.
    PrintCardsDialog* Dialog() const { return dialog; }

    // How long the printing runs before its progress bar shows (and Stop can be pressed).
    void SetProgressDelay(int ms) { progressDelayMs = ms; }

    QAction* PrintItem() const { return item; }
    const PrintChoices& LastChoices() const { return last; }

signals:
    void PrintEnded(PrintOutcome outcome);

private:
    RoomHost* arena;
    QAction* item;
    PrintChoices last;
    QPointer<PrintCardsDialog> dialog;
    std::function<QString()> ownFolder;
    int progressDelayMs = 300;
};
