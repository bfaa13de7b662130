#include "sets/setfolder.h"

#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setslog.h"
#include "services/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadBounded(const QString& path, QString& error) {
    RegularFileRead read = ReadRegularFile(path, OwnSetLimits::MaxManifestBytes);
    using Problem = RegularFileRead::Problem;
    if (read.Why == Problem::Missing || read.Why == Problem::Unreadable)
        error = QStringLiteral("Its manifest could not be opened (%1)").arg(read.Detail);
    else if (read.Why == Problem::TooLarge)
        error = QStringLiteral("The manifest is larger than %1 KB").arg(OwnSetLimits::MaxManifestBytes / 1024);
    else if (!read.Ok())
        error = read.Reason(QLatin1String(OwnManifestFile));
    return std::move(read.Bytes);
}

// Empties a staging folder of what an import or a save puts there (set files, and the manifest's
// unfinished new file) and removes it once empty. Anything else, such as a parent's own files that
// a save was carrying over, stays where it is.
void ClearStaging(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int dir = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    static const QRegularExpression unfinished(QStringLiteral("^manifest\\.json\\.[A-Za-z0-9]{6}$"));
    for (const QString& entry : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (IsSetFileName(entry) || unfinished.match(entry).hasMatch()) ::unlinkat(dir, QFile::encodeName(entry).constData(), 0);
    ::close(dir);
    if (::rmdir(name.constData()) != 0 && errno == ENOTEMPTY)
        qCInfo(lcSets) << "a staging folder holds files that are no set's and stays:" << path;
}

// Whether a process of that number runs on this machine (one of another user's counts).
bool Alive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

} // namespace

ManifestRead ReadManifestFile(const QString& folderPath) {
    QString error;
    const QByteArray bytes = ReadBounded(folderPath + QLatin1Char('/') + QLatin1String(OwnManifestFile), error);
    if (!error.isEmpty()) return {std::nullopt, error};
    return ReadManifest(bytes);
}

bool IsSetFileName(const QString& name) {
    static const QRegularExpression card(
        QStringLiteral("^[a-z0-9][a-z0-9_-]{0,%1}(-(72|108|144)\\.png|\\.wav)$").arg(OwnSetLimits::MaxStem - 1));
    return name == QLatin1String(OwnManifestFile) || card.match(name).hasMatch();
}

QString OwnSetsRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/twindle/sets");
}

namespace {

// Every set folder under root with its manifest read, in the order of the folders' names.
std::vector<OwnSetEntry> ReadSetsIn(const QString& root, SetPlace place) {
    std::vector<OwnSetEntry> sets;
    const QDir dir(root);
    for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (folder.startsWith(QLatin1Char('.'))) continue;
        // A folder with no manifest at all is no set: what a removal kept of a parent's own files.
        struct stat manifest {};
        if (::lstat(QFile::encodeName(dir.filePath(folder) + QLatin1Char('/') + QLatin1String(OwnManifestFile)).constData(), &manifest) != 0 &&
            errno == ENOENT)
            continue;
        const ManifestRead read = ReadManifestFile(dir.filePath(folder));
        sets.push_back({folder, read.Set ? read.Set->Name : folder, read.Error, place, dir.filePath(folder)});
    }
    return sets;
}

void SortByName(std::vector<OwnSetEntry>& sets) {
    std::stable_sort(sets.begin(), sets.end(),
                     [](const OwnSetEntry& a, const OwnSetEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
}

// Whether root is a folder the game can list, saying in the log why not; a root that is not
// there at all is simply no school's.
bool ReadableRoot(const QString& root) {
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != ENOENT)
        qCWarning(lcSets) << "the school's sets folder" << root << "cannot be read and is skipped:" << std::strerror(errno);
    return false;
}

} // namespace

std::vector<OwnSetEntry> ListOwnSets(const QString& root) {
    std::vector<OwnSetEntry> sets = ReadSetsIn(root, SetPlace::Own);
    for (const OwnSetEntry& entry : sets)
        if (!entry.Problem.isEmpty()) qCInfo(lcSets) << "own set" << entry.Folder << "is unavailable:" << entry.Problem;
    SortByName(sets);
    return sets;
}

QStringList SchoolSetsRoots() {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder)) folders << QDir::cleanPath(folder);
    if (folders.isEmpty()) folders = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    const QString own = QFileInfo(OwnSetsRoot()).canonicalFilePath();
    QStringList roots;
    for (const QString& folder : folders) {
        const QString root = folder + QStringLiteral("/twindle/sets");
        if (roots.contains(root)) continue;
        if (!own.isEmpty() && QFileInfo(root).canonicalFilePath() == own) continue;
        roots << root;
    }
    return roots;
}

std::vector<OwnSetEntry> ListSchoolSets(const QStringList& roots) {
    std::vector<OwnSetEntry> sets;
    QStringList taken;
    for (const QString& root : roots) {
        if (!ReadableRoot(root)) continue;
        for (OwnSetEntry& entry : ReadSetsIn(root, SetPlace::School)) {
            if (taken.contains(entry.Folder)) continue;
            taken << entry.Folder;
            if (!entry.Problem.isEmpty()) {
                qCWarning(lcSets) << "the school set" << entry.Path << "is damaged and is not listed:" << entry.Problem;
                continue;
            }
            sets.push_back(std::move(entry));
        }
    }
    SortByName(sets);
    return sets;
}

QString FindSchoolSet(const QStringList& roots, const QString& folder) {
    for (const QString& root : roots) {
        const QString path = root + QLatin1Char('/') + folder;
        struct stat manifest {};
        if (QFileInfo(path).isDir() &&
            !(::lstat(QFile::encodeName(path + QLatin1Char('/') + QLatin1String(OwnManifestFile)).constData(), &manifest) != 0 && errno == ENOENT))
            return path;
    }
    return {};
}

QString CopyName(const QString& name, const QStringList& taken) {
    const auto free = [&](const QString& candidate) {
        return std::none_of(taken.begin(), taken.end(), [&](const QString& t) { return t.compare(candidate, Qt::CaseInsensitive) == 0; });
    };
    if (free(name)) return name;
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(n);
        // A long name gives up its last characters, whole, to the mark.
        QString base = name;
        while (!base.isEmpty() && !FitsTextLimit(base + mark, OwnSetLimits::SetNameLimit)) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, base);
            finder.toEnd();
            base.truncate(finder.toPreviousBoundary());
        }
        const QString candidate = base.trimmed() + mark;
        if (free(candidate)) return candidate;
    }
}

SetCopy CopySetInto(const QString& fromPath, const QString& root) {
    LoadedSet loaded = LoadOwnSet(fromPath);
    if (!loaded.Set) return {{}, loaded.Error};
    OwnSet set = std::move(*loaded.Set);
    QStringList taken;
    for (const OwnSetEntry& entry : ListOwnSets(root)) taken << entry.Name;
    const QStringList files = OwnSetFiles(set);
    set.Name = CopyName(set.Name, taken);

    if (!QDir().mkpath(root)) return {{}, QStringLiteral("the folder %1 cannot be made").arg(root)};
    StagingFolder staging(root);
    if (!staging.isValid()) return {{}, QStringLiteral("no folder could be made beside your sets (%1)").arg(staging.errorString())};
    for (const QString& file : files) {
        if (file == QLatin1String(OwnManifestFile)) continue;
        const qint64 limit = file.endsWith(QLatin1String(".wav")) ? OwnSetLimits::MaxSoundFileBytes : OwnSetLimits::MaxPictureFileBytes;
        const RegularFileRead read = ReadRegularFile(QDir(fromPath).filePath(file), limit);
        if (!read.Ok()) return {{}, read.Reason(file)};
        QFile out(staging.filePath(file));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(read.Bytes) != read.Bytes.size() || !out.flush())
            return {{}, QStringLiteral("%1 could not be written (%2)").arg(file, out.errorString())};
    }
    QFile manifest(staging.filePath(QLatin1String(OwnManifestFile)));
    const QByteArray bytes = WriteManifest(set);
    if (!manifest.open(QIODevice::WriteOnly | QIODevice::NewOnly) || manifest.write(bytes) != bytes.size() || !manifest.flush())
        return {{}, QStringLiteral("its manifest could not be written (%1)").arg(manifest.errorString())};
    manifest.close();
    // Put in place in one step, under a folder name nothing holds.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString folder = FreeSetFolder(root, set.Name);
        const QByteArray from = QFile::encodeName(staging.path()), to = QFile::encodeName(QDir(root).filePath(folder));
        int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // Where a file system cannot refuse to replace, the free name was just checked.
        if (moved != 0 && errno == EINVAL) moved = ::rename(from.constData(), to.constData());
        if (moved == 0) {
            staging.setAutoRemove(false);
            return {folder, {}};
        }
        if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    return {{}, QStringLiteral("it could not be put among your sets (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)))};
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
        QString why;
        if (file.endsWith(QLatin1String(".wav"))) {
            why = CheckSound(path);
        } else {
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

void RemoveLeftoverStaging(const QString& root) {
    const QDir dir(root);
    for (const QString& left : dir.entryList({QLatin1String(OwnStagingPrefix) + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString path = dir.filePath(left);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A living copy holds the lock from the moment it has made the folder; the pid in the name
        // covers the instant between the two.
        bool isNumber = false;
        const qint64 pid = left.mid(qsizetype(sizeof OwnStagingPrefix) - 1).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !(isNumber && Alive(pid))) {
            qCInfo(lcSets) << "removing what an unfinished import or save left:" << left;
            ClearStaging(path);
        }
        ::close(fd);
    }
}

StagingFolder::StagingFolder(const QString& root) {
    QByteArray name = QFile::encodeName(QStringLiteral("%1/%2%3-XXXXXX").arg(root, QLatin1String(OwnStagingPrefix)).arg(::getpid()));
    if (!::mkdtemp(name.data())) {
        errorText = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    lockFd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX) != 0) {
        errorText = QString::fromLocal8Bit(std::strerror(errno));
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
        ::rmdir(name.constData());
        return;
    }
    stagingPath = QFile::decodeName(name);
}

StagingFolder::~StagingFolder() {
    if (isValid() && autoRemove) ClearStaging(stagingPath);
    if (lockFd >= 0) ::close(lockFd);
}

bool RemoveSetFiles(const OwnSet& set, const QString& folderPath) {
    const QByteArray folder = QFile::encodeName(folderPath);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return errno == ENOENT;
    bool all = true;
    for (const QString& file : OwnSetFiles(set))
        if (::unlinkat(dir, QFile::encodeName(file).constData(), 0) != 0 && errno != ENOENT) all = false;
    ::close(dir);
    ::rmdir(folder.constData());
    return all;
}

QStringList CarryOtherFiles(const OwnSet& old, const QString& oldFolder, const QString& newFolder, QString& clash) {
    const QStringList own = OwnSetFiles(old);
    QStringList others;
    for (const QString& entry : QDir(oldFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (own.contains(entry)) continue;
        if (QFileInfo::exists(newFolder + QLatin1Char('/') + entry) || QFileInfo(newFolder + QLatin1Char('/') + entry).isSymLink()) {
            clash = entry;
            return {};
        }
        others << entry;
    }
    QStringList moved;
    for (const QString& entry : others)
        if (::renameat2(AT_FDCWD, QFile::encodeName(oldFolder + QLatin1Char('/') + entry).constData(), AT_FDCWD,
                        QFile::encodeName(newFolder + QLatin1Char('/') + entry).constData(), RENAME_NOREPLACE) == 0)
            moved << entry;
    return moved;
}

QString RemoveOwnSet(const QString& root, const QString& folder) {
    const QString path = QDir(root).filePath(folder);
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) return {};
    if (S_ISLNK(status.st_mode)) {
        const QString target = QFileInfo(path).symLinkTarget();
        if (::unlink(name.constData()) != 0)
            return QStringLiteral("The set's link %1 could not be removed (%2).").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return QStringLiteral("The set is no longer in the game. Its folder was a link to %1, which keeps all its files.").arg(target);
    }
    const ManifestRead read = ReadManifestFile(path);
    if (!read.Set) return QStringLiteral("The set's files were not removed from %1: %2").arg(path, read.Error);
    if (!RemoveSetFiles(*read.Set, path)) return QStringLiteral("Some of the set's files could not be removed from %1.").arg(path);
    if (QFileInfo::exists(path))
        return QStringLiteral("The set is no longer in the game. %1 still holds files that were not the set's; they were kept.").arg(path);
    return {};
}
