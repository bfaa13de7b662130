#pragma once

#include "printing/cardsheet.h"

#include <QString>
#include <QtPlugin>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Printing on a printer, through Qt's print support: a module of its own, loaded at the first
// print on a printer, so that start-up maps none of the print support's libraries. A PDF file is
// written by Qt's own PDF writer, in the program itself.
class PrinterModule {
public:
    // Draws the sheets on the device; `abortJob` ends the printer's job when the printing stops.
    using PaintSheets = std::function<PrintOutcome(QPagedPaintDevice& device, const std::function<void()>& abortJob)>;

    virtual ~PrinterModule() = default;
    // Asks for the printer (`ask` where given, else Qt's print dialog over `parent`), then paints
    // on it; Cancelled when the dialog was declined.
    virtual PrintOutcome PrintOnPrinter(QWidget* parent, const QString& docName, const std::function<bool(QPrinter&)>& ask,
                                        const PaintSheets& paint) = 0;
};
// The version changes with any change to the class above.
Q_DECLARE_INTERFACE(PrinterModule, "org.twindle.Printer/1")
