// The Progress window as a module of its own: the program loads it, and Qt Charts with it, when
// Game > Progress... is first chosen, so that start-up maps none of the charts' libraries.
#include "progress/progresswindow.h"

extern "C" Q_DECL_EXPORT QDialog* TwindleMakeProgressWindow(ProgressSource* source, QWidget* parent) {
    return new ProgressWindow(std::unique_ptr<ProgressSource>(source), parent);
}
