// The Progress window over the record itself, as its tests and the benchmark make it; the module
// the program loads has only the window over a source.
#include "progress/progresswindow.h"
#include "progress/recordsource.h"

ProgressWindow::ProgressWindow(ProgressRecord& record, QWidget* parent)
    : ProgressWindow(std::make_unique<WaitingRecordSource>(record), parent) {}
