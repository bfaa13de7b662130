// The own-sets module's one entry: import, export and the set editor, handed to the game when it
// first needs one of them.
#include "seteditor/seteditor.h"
#include "sets/setsmodule.h"

namespace {

QDialog* MakeEditor(const QString& root, const QString& folder, QWidget* parent) {
    return new SetEditor(root, folder, parent);
}

const SetsModuleFunctions functions{&ExportOwnSet, &ImportOwnSet, &MakeEditor};

} // namespace

extern "C" __attribute__((visibility("default"))) const SetsModuleFunctions* TwindleSetsModule() {
    return &functions;
}
