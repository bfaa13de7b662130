#include "printing/printingroom.h"

#include "arena/roomhost.h"
#include "model/choices.h"
#include "printing/setcards.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

PrintingRoom::PrintingRoom(RoomHost* a) : QObject(a), arena(a) {
    auto* line = new QAction(this);
    line->setSeparator(true);
    arena->AddMenuItem(RoomHost::MenuPlace::ImageSets, line);
    item = new QAction(QStringLiteral("Print Cards…"), this);
    item->setObjectName(QStringLiteral("mnuImagePrintCards"));
    connect(item, &QAction::triggered, this, &PrintingRoom::mnuPrintCards_Click);
    arena->AddMenuItem(RoomHost::MenuPlace::ImageSets, item);
}

void PrintingRoom::SetOwnSetFolderSource(std::function<QString()> source) { ownFolder = std::move(source); }

std::vector<PrintedCard> PrintingRoom::CardsInPlay() const {
    const Game& game = arena->GameInPlay();
    if (const OwnDeck* own = arena->OwnDeckInUse()) return OwnSetCards(*own, game.Strategy, ownFolder ? ownFolder() : QString());
    return BuiltInSetCards(game.Image, game.Level, game.Strategy);
}

QString PrintingRoom::SetNameInPlay() const {
    if (const OwnDeck* own = arena->OwnDeckInUse()) return own->Set().Name;
    const ChoiceRow* row = ImageSetChoice(arena->GameInPlay().Image);
    return row ? QString::fromUtf8(row->Caption) : QStringLiteral("Twindle");
}

void PrintingRoom::mnuPrintCards_Click() {
    // Window-modal and never waited on: the game's thread goes on until the teacher chooses.
    if (dialog) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    const std::vector<PrintedCard> cards = CardsInPlay();
    const QString name = SetNameInPlay();
    if (cards.empty()) {
        arena->ShowNotice(QStringLiteral("This image set has no cards to print."));
        return;
    }
    // The file is named after the set, in the folder chosen last (the documents folder at first).
    QString fileName = name + QStringLiteral(" cards.pdf");
    fileName.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    PrintChoices initial = last;
    const QString folder = initial.PdfPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                     : QFileInfo(initial.PdfPath).absolutePath();
    initial.PdfPath = QDir(folder).filePath(fileName);
    dialog = new PrintCardsDialog(name, int(cards.size()), initial, arena);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        last = dialog->Choices();
        Print(last);
    });
    if (OnDialog) OnDialog(*dialog);
    dialog->open();
}

PrintOutcome PrintingRoom::Print(const PrintChoices& choices) {
    const std::vector<PrintedCard> cards = CardsInPlay();
    const QString name = SetNameInPlay();
    QProgressDialog progress(QStringLiteral("Printing the cards of \"%1\"…").arg(name), QStringLiteral("Stop"), 0,
                             int(cards.size()), arena);
    progress.setObjectName(QStringLiteral("dlgPrintProgress"));
    progress.setWindowTitle(QStringLiteral("Print Cards"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const auto step = [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    };

    PrintOutcome outcome = PrintOutcome::Cancelled;
    if (choices.ToPdf) {
        outcome = PrintCardsToPdf(choices.PdfPath, name, cards, choices.Sheet, step);
        if (outcome == PrintOutcome::Failed)
            arena->ShowNotice(QStringLiteral("The cards could not be saved in %1.").arg(QDir::toNativeSeparators(choices.PdfPath)));
        else if (outcome == PrintOutcome::Printed)
            arena->ShowNotice(QStringLiteral("The cards of \"%1\" are saved in %2.").arg(name, QDir::toNativeSeparators(choices.PdfPath)));
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(name);
        const bool asked = AskPrinter ? AskPrinter(printer) : QPrintDialog(&printer, arena).exec() == QDialog::Accepted;
        if (asked) {
            outcome = PaintCardSheets(printer, cards, choices.Sheet, step);
            if (outcome == PrintOutcome::Failed) arena->ShowNotice(QStringLiteral("The cards could not be printed."));
        }
    }
    progress.close();
    emit PrintEnded(outcome);
    return outcome;
}
