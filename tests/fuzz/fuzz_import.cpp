// .twindle files of any shape, imported into a fresh sets folder: a refused file leaves the folder
// as it was; an accepted one adds exactly one set there that loads whole, and nothing else anywhere.
#include "sets/archive.h"
#include "sets/setfolder.h"
#include "tests/fuzz/propertycheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr PropertyCheck Check{"import"};

int CountEntries(const QString& path) {
    int n = 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir sandbox;
    const QString file = sandbox.filePath(QStringLiteral("in.twindle"));
    const QString root = sandbox.filePath(QStringLiteral("sets"));
    {
        QFile out(file);
        Check(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input can be written");
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QDir(root).removeRecursively();
    QDir().mkpath(root);

    const ImportResult result = ImportOwnSet(file, root);
    Check(result.Folder.isEmpty() != result.Error.isEmpty(), "a new folder or a reason, never both or neither");
    Check(CountEntries(sandbox.path()) == 2 + (result.Folder.isEmpty() ? 0 : 1 + CountEntries(QDir(root).filePath(result.Folder))),
          "nothing is written beside the sets or left in staging");
    if (!result.Folder.isEmpty()) {
        Check(QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{result.Folder}, "one new set");
        Check(LoadOwnSet(QDir(root).filePath(result.Folder)).Set.has_value(), "an imported set loads whole");
    }
    return 0;
}
