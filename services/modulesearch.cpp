#include "services/modulesearch.h"

#include <QDir>

QStringList ModuleCandidates(const ModulePlaces& places, const QString& programFolder) {
    const QString named = qEnvironmentVariable(places.Variable);
    if (!named.isEmpty()) return {named};
    QStringList folders;
    if (!programFolder.isEmpty())
        folders << programFolder << programFolder + QLatin1Char('/') + QString::fromUtf8(places.FromProgram);
    folders << QString::fromUtf8(places.Built) << QString::fromUtf8(places.Installed);
    QStringList paths;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromUtf8(places.File));
        if (!paths.contains(path)) paths << path;
    }
    return paths;
}
