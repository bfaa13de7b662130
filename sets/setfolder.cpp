/*
 * Reads own sets from their folders and manages the folder names under the root. Listing reads
 * manifests alone, so a set can be listed without a problem and still be refused by LoadOwnSet,
 * which goes on to check the files its cards and icon name. Both paths read the manifest through
 * the same helper, and failures travel as text for the player, with an empty string meaning
 * success. Nothing is cached, so a call sees the folder as it is at that moment.
 */
#include "sets/setfolder.h"

#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setslog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Failure shows in error alone: an empty file also gives empty bytes, but leaves error untouched
// and goes on to ReadManifest.
QByteArray ReadBounded(const QString& path, QString& error) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Its manifest could not be opened (%1)").arg(in.errorString());
        return {};
    }
    if (in.size() > OwnSetLimits::MaxManifestBytes) {
        error = QStringLiteral("The manifest is larger than %1 KB").arg(OwnSetLimits::MaxManifestBytes / 1024);
        return {};
    }
    // The read has its own bound, so a file that grows after the size check still brings in at
    // most one byte over the limit.
    return in.read(OwnSetLimits::MaxManifestBytes + 1);
}

ManifestRead ReadManifestFile(const QString& folderPath) {
    QString error;
    const QByteArray bytes = ReadBounded(folderPath + QLatin1Char('/') + QLatin1String(OwnManifestFile), error);
    if (!error.isEmpty()) return {std::nullopt, error};
    return ReadManifest(bytes);
}

} // namespace

QString OwnSetsRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/twindle/sets");
}

std::vector<OwnSetEntry> ListOwnSets(const QString& root) {
    std::vector<OwnSetEntry> sets;
    const QDir dir(root);
    for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Staging folders start with a dot, so a half-unpacked import is not listed as a set.
        if (folder.startsWith(QLatin1Char('.'))) continue;
        const ManifestRead read = ReadManifestFile(dir.filePath(folder));
        OwnSetEntry entry{folder, read.Set ? read.Set->Name : folder, read.Error};
        if (!read.Set) qCInfo(lcSets) << "own set" << folder << "is unavailable:" << read.Error;
        sets.push_back(std::move(entry));
    }
    // Names that differ only in case, such as "Fruit" and "fruit", compare equal; the stable sort
    // keeps them in the folder order from entryList.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const OwnSetEntry& a, const OwnSetEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    return sets;
}

QStringList OwnSetFiles(const OwnSet& set) {
    QStringList files;
    auto addPicture = [&](const QString& stem) {
        for (const int size : OwnTileSizes) files << PictureFileName(stem, size);
    };
    if (!set.Icon.isEmpty()) addPicture(set.Icon);
    for (const OwnPair& pair : set.Pairs)
        for (const OwnCard& card : pair.Cards) {
            if (card.Kind == OwnCardKind::Picture) addPicture(card.Text);
            if (card.Kind == OwnCardKind::Sound) files << SoundFileName(card.Text);
        }
    // Cards may share a stem with each other or with the icon, so each name is kept once. The
    // manifest goes in after the sort, or it would land among the other names.
    files.sort();
    files.removeDuplicates();
    files.prepend(QLatin1String(OwnManifestFile));
    return files;
}

QString CheckOwnSetFiles(const OwnSet& set, const QString& folderPath) {
    const QDir dir(folderPath);
    for (const QString& file : OwnSetFiles(set)) {
        if (file == QLatin1String(OwnManifestFile)) continue;
        const QString path = dir.filePath(file);
        // isFile() follows links, so a link to a good file would pass without the second test;
        // here it counts as missing.
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) return QStringLiteral("%1 is missing").arg(file);
        QString why;
        if (file.endsWith(QLatin1String(".wav"))) {
            why = CheckSound(path);
        } else {
            // The size is read back from the name: one ending in "-96.png" gives "96.png", then
            // "96" without its last four characters. Taking the last section lets the stem contain
            // dashes too.
            const int size = file.section(QLatin1Char('-'), -1).chopped(4).toInt();
            why = CheckTilePicture(path, size);
        }
        if (!why.isEmpty()) return why;
    }
    return {};
}

LoadedSet LoadOwnSet(const QString& folderPath) {
    ManifestRead read = ReadManifestFile(folderPath);
    if (!read.Set) return {std::nullopt, read.Error};
    if (QString why = CheckOwnSetFiles(*read.Set, folderPath); !why.isEmpty()) {
        qCInfo(lcSets) << "own set" << folderPath << "is unavailable:" << why;
        return {std::nullopt, why};
    }
    return {std::move(read.Set), {}};
}

// Decomposing splits an accented letter into its base letter and a mark, and the mark is replaced
// like other characters outside a-z and 0-9. "Café Noir!" becomes "cafe-noir-" and, once trimmed,
// "cafe-noir". The folder is not created here, so the name is free only until something takes it.
QString FreeSetFolder(const QString& root, const QString& setName) {
    QString base = setName.normalized(QString::NormalizationForm_KD).toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    // Cutting comes before trimming, because the cut itself can leave a dash at the end.
    base = base.left(OwnSetLimits::MaxStem);
    while (base.startsWith(QLatin1Char('-'))) base.remove(0, 1);
    while (base.endsWith(QLatin1Char('-'))) base.chop(1);
    // A name without a single usable letter or digit, such as one wholly in Cyrillic, ends up
    // here.
    if (base.isEmpty()) base = QStringLiteral("set");
    const QDir dir(root);
    QString folder = base;
    // With "fruit" and "fruit-2" taken, the result is "fruit-3". The number is added after the
    // cut, so the result can be longer than MaxStem.
    for (int n = 2; dir.exists(folder); ++n) folder = QStringLiteral("%1-%2").arg(base).arg(n);
    return folder;
}

// Goes by the prefix alone, so it must not run while an import is still unpacking under the same
// root.
void RemoveLeftoverStaging(const QString& root) {
    const QDir dir(root);
    for (const QString& left : dir.entryList({QLatin1String(OwnStagingPrefix) + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        qCInfo(lcSets) << "removing what an unfinished import left:" << left;
        QDir(dir.filePath(left)).removeRecursively();
    }
}
