// Imports one .twindle file into a sets folder, as the game does, for the tests that kill an import
// or start another copy beside one.
//   sets_import_child FILE ROOT
//   sets_import_child --stage ROOT   makes a staging folder with a card in it, prints its path,
//                                    waits for a line on its input, and fails if the card has gone
#include "sets/archive.h"
#include "sets/setfolder.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (std::strcmp(argv[1], "--stage") == 0) {
        StagingFolder staging(QString::fromLocal8Bit(argv[2]));
        if (!staging.isValid()) return 3;
        QFile card(staging.filePath(QStringLiteral("p0-72.png")));
        if (!card.open(QIODevice::WriteOnly) || card.write("unpacked") != 8) return 3;
        card.close();
        std::puts(qPrintable(staging.path()));
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return 4;
        return QFile::exists(card.fileName()) ? 0 : 1;
    }
    const ImportResult result = ImportOwnSet(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::puts(result.Folder.isEmpty() ? qPrintable(result.Error) : qPrintable(result.Folder));
    return result.Folder.isEmpty() ? 1 : 0;
}
