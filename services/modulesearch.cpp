/*
 * Turns a module's possible places into an ordered list of paths, then opens the first one that
 * works. The list comes from ModuleCandidates, and LoadFirstModule walks it in that order.
 */
#include "services/modulesearch.h"

#include <QDir>
#include <QFileInfo>

QStringList ModuleCandidates(const ModulePlaces& places, const QString& programFolder) {
    const QString named = qEnvironmentVariable(places.Variable);
    // A set variable replaces the whole list, so a wrong path in it has no fallback.
    if (!named.isEmpty()) return {named};
    QStringList folders;
    if (!programFolder.isEmpty())
        folders << programFolder << programFolder + QLatin1Char('/') + QString::fromUtf8(places.FromProgram);
    folders << QString::fromUtf8(places.Built) << QString::fromUtf8(places.Installed);
    QStringList paths;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromUtf8(places.File));
        // Compared after cleaning, so that /a/b/../c and /a/c count as one path.
        if (!paths.contains(path)) paths << path;
    }
    return paths;
}

LoadedModule LoadFirstModule(const QStringList& candidates, const char* entry, QLibrary::LoadHints hints,
                             const std::function<void(const QString& path, const QString& why)>& cannotUse) {
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        auto* library = new QLibrary(path);
        library->setLoadHints(hints);
        // On success the library object is handed over undeleted.
        if (library->load()) {
            if (QFunctionPointer found = library->resolve(entry)) return {library, found};
            library->unload();
        }
        if (cannotUse) cannotUse(path, library->errorString());
        delete library;
    }
    return {};
}
