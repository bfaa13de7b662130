// The printer as a module of its own: the program loads it, and Qt's print support with it, at the
// first Print Cards… on a printer.
#include "printing/printermodule.h"

#include <QDialog>
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>

class PrinterMaker final : public QObject, public PrinterModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.Printer/1")
    Q_INTERFACES(PrinterModule)
public:
    PrintOutcome PrintOnPrinter(QWidget* parent, const QString& docName, const std::function<bool(QPrinter&)>& ask,
                                const PaintSheets& paint) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(docName);
        const bool asked = ask ? ask(printer) : QPrintDialog(&printer, parent).exec() == QDialog::Accepted;
        if (!asked) return PrintOutcome::Cancelled;
        return paint(printer, [&printer] { printer.abort(); });
    }
};

#include "printermodule.moc"
