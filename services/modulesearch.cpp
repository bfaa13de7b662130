#include "services/modulesearch.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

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

LoadedModule LoadFirstModule(const QStringList& candidates, const char* interfaceId, QLibrary::LoadHints hints,
                             const std::function<void(const QString& path, const QString& why)>& cannotUse) {
    const QString wanted = QString::fromLatin1(interfaceId);
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        auto* loader = new QPluginLoader(path);
        loader->setLoadHints(hints | QLibrary::PreventUnloadHint);
        // The interface id is read from the file itself, so that a module of another version is
        // never mapped, let alone run.
        const QString found = loader->metaData().value(QLatin1String("IID")).toString();
        QString why;
        if (found.isEmpty()) {
            why = loader->errorString();
        } else if (found != wanted) {
            why = QStringLiteral("it is %1, the game needs %2").arg(found, wanted);
        } else if (QObject* instance = loader->instance()) {
            return {path, loader, instance};
        } else {
            why = loader->errorString();
        }
        if (cannotUse) cannotUse(path, why);
        delete loader;
    }
    return {};
}
