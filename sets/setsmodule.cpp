/*
 * Loads the own-sets module on first use and hands out its table of functions. The candidate paths
 * go to the shared module loader, and failures end up in the log as warnings.
 */
#include "sets/setsmodule.h"

#include "services/soundmodule.h"
#include "services/modulesearch.h"
#include "sets/setslog.h"

#include <QLibrary>
#include <QStringList>

QStringList SetsModuleCandidates(const QString& programFolder) {
    return ModuleCandidates({"TWINDLE_SETS_MODULE", TWINDLE_SETS_MODULE_FILE, TWINDLE_SETS_MODULE_FROM_PROGRAM,
                             TWINDLE_SETS_MODULE_BUILT, TWINDLE_SETS_MODULE_INSTALLED},
                            programFolder);
}

namespace {

// The module's functions, and its library kept to the end of the process: its dialogs live on.
struct SetsModule {
    const SetsModuleFunctions* Functions = nullptr;
    QLibrary* Library = nullptr;
};

SetsModule Load() {
    const QStringList candidates = SetsModuleCandidates(ProgramFolder());
    const LoadedModule module = LoadFirstModule(candidates, SetsModuleEntryName, {}, [](const QString& path, const QString& why) {
        qCWarning(lcSets) << "the own-sets module" << path << "could not be loaded:" << why;
    });
    // A module whose entry function returns null counts as not loaded, and no further candidate is
    // tried after it.
    if (module.fnEntry)
        if (const SetsModuleFunctions* functions = reinterpret_cast<SetsModuleEntry>(module.fnEntry)())
            return {functions, module.pLibrary};
    qCWarning(lcSets) << "no own-sets module could be loaded; looked for" << candidates;
    return {};
}

} // namespace

const SetsModuleFunctions* LoadSetsModule() {
    // The static is initialised once, even with several threads calling. A failed load is kept
    // too, so later calls return null without searching again.
    static const SetsModule module = Load();
    return module.Functions;
}
