#include "sets/setsmodule.h"

#include "services/soundmodule.h"
#include "services/modulesearch.h"
#include "sets/setslog.h"
#include "modules/twindle_sets_module.h"

#include <QStringList>

QStringList SetsModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(OwnSetsPlaces, programFolder);
}

namespace {

// The module, kept loaded to the end of the process: its dialogs live on.
TypedModule<OwnSetsModule> Load() {
    const QStringList candidates = SetsModuleCandidates(ProgramFolder());
    const auto module = LoadFirstModuleOf<OwnSetsModule>(candidates, {}, [](const QString& path, const QString& why) {
        qCWarning(lcSets) << "the own-sets module" << path << "could not be loaded:" << why;
    });
    if (!module.plugin) qCWarning(lcSets) << "no own-sets module could be loaded; looked for" << candidates;
    return module;
}

} // namespace

OwnSetsModule* LoadSetsModule() {
    static const TypedModule<OwnSetsModule> module = Load();
    return module.plugin;
}
