#include "services/soundmodule.h"

#include "services/logging.h"
#include "services/modulesearch.h"
#include "modules/twindle_audio.h"

#include <QCoreApplication>

QStringList SoundModuleCandidates(const QString& programFolder) {
    return ModuleCandidates(SoundOutputPlaces, programFolder);
}

namespace {

SoundModule Load(const QString& programFolder) {
    // Left loaded to the end of the process: its players and the sound server's client live on.
    const auto module = LoadFirstModuleOf<SoundOutputModule>(
        SoundModuleCandidates(programFolder), {}, [](const QString& path, const QString& why) {
            qCInfo(lcSound).noquote() << "the sound module" << path << "cannot be used:" << why;
        });
    if (module.plugin) return module;
    qCInfo(lcSound) << "no sound module could be loaded, the game plays silently; looked for"
                    << SoundModuleCandidates(programFolder);
    return {};
}

} // namespace

const SoundModule& LoadSoundModule(const QString& programFolder) {
    // The folder given by the first call decides; later calls ignore theirs. A failed load is kept
    // as well and not tried again.
    static const SoundModule module = Load(programFolder);
    return module;
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}
