#include "sets/setsmodule.h"

#include "services/soundmodule.h"
#include "services/modulesearch.h"
#include "sets/setslog.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

QStringList SetsModuleCandidates(const QString& programFolder) {
    return ModuleCandidates({"TWINDLE_SETS_MODULE", TWINDLE_SETS_MODULE_FILE, TWINDLE_SETS_MODULE_FROM_PROGRAM,
                             TWINDLE_SETS_MODULE_BUILT, TWINDLE_SETS_MODULE_INSTALLED},
                            programFolder);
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
