// Imports one .twindle file into a sets folder, as the game does, for the tests that kill an import.
//   sets_import_child FILE ROOT
#include "sets/archive.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const ImportResult result = ImportOwnSet(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::puts(result.Folder.isEmpty() ? qPrintable(result.Error) : qPrintable(result.Folder));
    return result.Folder.isEmpty() ? 1 : 0;
}
