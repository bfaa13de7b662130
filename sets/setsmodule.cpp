#include "sets/setsmodule.h"

#include "services/soundmodule.h"
#include "sets/setslog.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

QStringList SetsModuleCandidates(const QString& programFolder) {
    const QString named = qEnvironmentVariable("TWINDLE_SETS_MODULE");
    if (!named.isEmpty()) return {named};
    const QString file = QStringLiteral(TWINDLE_SETS_MODULE_FILE);
    QStringList folders;
    if (!programFolder.isEmpty()) {
        folders << programFolder;
        folders << programFolder + QLatin1Char('/') + QStringLiteral(TWINDLE_SETS_MODULE_FROM_PROGRAM);
    }
    // The build tree before the install folder, so that a build never runs an older installed module.
    folders << QStringLiteral(TWINDLE_SETS_MODULE_BUILT) << QStringLiteral(TWINDLE_SETS_MODULE_INSTALLED);
    QStringList paths;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + file);
        if (!paths.contains(path)) paths << path;
    }
    return paths;
}

namespace {

// The module's functions and its library, kept to the end of the process: its dialogs live on.
struct LoadedModule {
    const SetsModuleFunctions* Functions = nullptr;
    QLibrary* Library = nullptr;
};

LoadedModule Load() {
    const QStringList candidates = SetsModuleCandidates(ProgramFolder());
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        auto* library = new QLibrary(path);
        if (library->load()) {
            if (auto entry = reinterpret_cast<SetsModuleEntry>(library->resolve(SetsModuleEntryName)))
                if (const SetsModuleFunctions* functions = entry()) return {functions, library};
            library->unload();
        }
        qCWarning(lcSets) << "the own-sets module" << path << "could not be loaded:" << library->errorString();
        delete library;
    }
    qCWarning(lcSets) << "no own-sets module could be loaded; looked for" << candidates;
    return {};
}

} // namespace

const SetsModuleFunctions* LoadSetsModule() {
    static const LoadedModule module = Load();
    return module.Functions;
}
