#include "printing/printingroom.h"

#include "arena/roomhost.h"
#include "model/choices.h"
#include "printing/printermodule.h"
#include "printing/setcards.h"
#include "services/modulesearch.h"

#include "modules/twindle_printer_module.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcPrinting, "twindle.printing")

// The printer's module, loaded once for the whole process at the first print on a printer and never
// unloaded; none when it could not be found or loaded.
PrinterModule* LoadPrinterModule() {
    static const TypedModule<PrinterModule> module = [] {
        const QStringList candidates = ModuleCandidates(PrinterModulePlaces, QCoreApplication::applicationDirPath());
        auto found = LoadFirstModuleOf<PrinterModule>(candidates, QLibrary::ResolveAllSymbolsHint,
                                                      [](const QString& path, const QString& why) {
                                                          qCInfo(lcPrinting).noquote() << "the printer's module" << path
                                                                                       << "cannot be used:" << why;
                                                      });
        if (!found.plugin) qCInfo(lcPrinting) << "no printer's module was found; looked for" << candidates;
        return found;
    }();
    return module.plugin;
}

} // namespace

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
    } else if (PrinterModule* printer = LoadPrinterModule()) {
        outcome = printer->PrintOnPrinter(arena, name, AskPrinter,
                                          [&](QPagedPaintDevice& device, const std::function<void()>& abortJob) {
                                              return PaintCardSheets(device, cards, choices.Sheet, step, abortJob);
                                          });
        if (outcome == PrintOutcome::Failed) arena->ShowNotice(QStringLiteral("The cards could not be printed."));
    } else {
        outcome = PrintOutcome::Failed;
        arena->ShowNotice(QStringLiteral("The cards could not be printed: this installation of Twindle lacks its printer module."));
    }
    progress.close();
    emit PrintEnded(outcome);
    return outcome;
}
