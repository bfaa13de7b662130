#include "services/soundmodule.h"

#include "services/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList SoundModuleCandidates(const QString& programFolder) {
    const QString named = qEnvironmentVariable("TWINDLE_SOUND_MODULE");
    if (!named.isEmpty()) return {named};
    const QString file = QStringLiteral(TWINDLE_SOUND_MODULE_FILE);
    QStringList folders;
    if (!programFolder.isEmpty()) {
        folders << programFolder;
        folders << programFolder + QLatin1Char('/') + QStringLiteral(TWINDLE_SOUND_MODULE_FROM_PROGRAM);
    }
    // The build tree before the configured install folder, so that a build never plays through
    // an older installed module.
    folders << QStringLiteral(TWINDLE_SOUND_MODULE_BUILT) << QStringLiteral(TWINDLE_SOUND_MODULE_INSTALLED);
    QStringList paths;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + file);
        if (!paths.contains(path)) paths << path;
    }
    return paths;
}

namespace {

SoundModule Load(const QString& programFolder) {
    for (const QString& path : SoundModuleCandidates(programFolder)) {
        if (!QFileInfo(path).isFile()) continue;
        // Left loaded to the end of the process: its players and the sound server's client live on.
        auto* library = new QLibrary(path);
        if (library->load()) {
            if (auto make = reinterpret_cast<SinkPlayerFactory>(library->resolve(SinkPlayerFactoryName)))
                return {path, make, library};
            library->unload();
        }
        delete library;
    }
    qCInfo(lcSound) << "no sound module could be loaded, the game plays silently; looked for"
                    << SoundModuleCandidates(programFolder);
    return {};
}

} // namespace

const SoundModule& LoadSoundModule(const QString& programFolder) {
    static const SoundModule module = Load(programFolder);
    return module;
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}
