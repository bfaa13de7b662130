#include "sets/archive.h"

#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "sets/setslog.h"
#include "services/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

using namespace OwnSetLimits;

// As a deleter this frees the archive on every early return, and freeing also closes it.
struct ReadCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ReadCloser>;

QString ArchiveError(archive* a) {
    // libarchive gives null when it has recorded no message.
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

ReadArchive OpenZip(const QString& path, QString& error) {
    ReadArchive a(archive_read_new());
    // No other format is enabled, so a tar file, for one, is refused when its headers are read.
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
        error = QStringLiteral("The file is not a Twindle set (%1)").arg(ArchiveError(a.get()));
        return nullptr;
    }
    return a;
}

// The most bytes one entry of a set may unpack to, by its name; 0 for a name no set holds. Only
// flat names of card files and the manifest pass, so nothing can point outside the set's folder.
qint64 EntryLimit(const QString& name) {
    if (name == QLatin1String(OwnManifestFile)) return MaxManifestBytes;
    if (!IsSetFileName(name)) return 0;
    return name.endsWith(QLatin1String(".wav")) ? MaxSoundFileBytes : MaxPictureFileBytes;
}

// Why an entry may not be unpacked, from its header alone; empty when it may.
QString EntryRefusal(archive_entry* entry, const QString& name, QSet<QString>& seen) {
    // A hard link can carry the file type of an ordinary file, so the link targets are looked at
    // as well as the type.
    if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) || archive_entry_filetype(entry) == AE_IFLNK)
        return QStringLiteral("It holds a link (%1), which a set may not").arg(name);
    if (archive_entry_filetype(entry) == AE_IFDIR) return QStringLiteral("It holds a folder (%1); a set's files lie side by side").arg(name);
    if (archive_entry_filetype(entry) != AE_IFREG) return QStringLiteral("It holds a special file (%1), which a set may not").arg(name);
    // EntryLimit would turn these names down too; testing them first gives the player the more
    // exact reason.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')))
        return QStringLiteral("It names a file outside its set (%1)").arg(name.left(80));
    const qint64 limit = EntryLimit(name);
    if (limit == 0) return QStringLiteral("It holds a file no set holds (%1)").arg(name.left(80));
    if (seen.contains(name)) return QStringLiteral("It holds %1 twice").arg(name);
    seen.insert(name);
    // A zip entry may leave its size out of the header. Such an entry passes here and is held to
    // its limit by the count in Unpack.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit)
        return QStringLiteral("%1 is larger than a set's file may be").arg(name);
    return {};
}

// Writes the bytes whole to the file; 0, or the system's error.
int WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return done < 0 ? errno : ENOSPC;
        data += done;
        size -= done;
    }
    return 0;
}

// Why an entry could not be unpacked, from the system's error: a disk that takes no more says so.
QString UnpackFailure(const QString& name, int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("There is no room for %1: the disk is full (%2). Make room and import the set again")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    return QStringLiteral("%1 could not be unpacked (%2)").arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

// The entry's name as the player can read it: its UTF-8 text, or, for bytes that are no text,
// each odd byte written out (photo\xE9.jpg).
QString EntryName(archive_entry* entry) {
    if (const char* text = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(text);
    const char* raw = archive_entry_pathname(entry);
    QString name;
    for (const char* c = raw ? raw : ""; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F) name += QLatin1Char(*c);
        else name += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return name;
}

// Walks every header without unpacking: the count, names, kinds and claimed sizes of the files.
QString MeasureArchive(const QString& path) {
    QString error;
    ReadArchive a = OpenZip(path, error);
    if (!a) return error;
    QSet<QString> seen;
    qint64 total = 0;
    int files = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) return QStringLiteral("The file is damaged (%1)").arg(ArchiveError(a.get()));
        if (++files > MaxArchiveFiles) return QStringLiteral("It holds more than %1 files, more than any set").arg(MaxArchiveFiles);
        const QString name = EntryName(entry);
        if (QString why = EntryRefusal(entry, name, seen); !why.isEmpty()) return why;
        if (archive_entry_size_is_set(entry)) total += archive_entry_size(entry);
        if (total > MaxArchiveBytes) return QStringLiteral("It unpacks to more than %1 MB").arg(MaxArchiveBytes >> 20);
    }
    if (!seen.contains(QLatin1String(OwnManifestFile))) return QStringLiteral("It has no manifest.json, so it is not a Twindle set");
    return {};
}

// Unpacks every entry into staging, counting the bytes as they come, since a header may lie.
QString Unpack(const QString& path, const QDir& staging) {
    QString error;
    ReadArchive a = OpenZip(path, error);
    if (!a) return error;
    QSet<QString> seen;
    qint64 total = 0;
    archive_entry* entry = nullptr;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) return QStringLiteral("The file is damaged (%1)").arg(ArchiveError(a.get()));
        const QString name = EntryName(entry);
        if (QString why = EntryRefusal(entry, name, seen); !why.isEmpty()) return why;
        const qint64 limit = EntryLimit(name);
        QFile out(staging.filePath(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return QStringLiteral("%1 could not be unpacked (%2)").arg(name, out.errorString());
        qint64 written = 0;
        for (;;) {
            const la_ssize_t got = archive_read_data(a.get(), block.data(), static_cast<size_t>(block.size()));
            if (got == 0) break;
            if (got < 0) return QStringLiteral("The file is damaged at %1 (%2)").arg(name, ArchiveError(a.get()));
            written += got;
            total += got;
            if (written > limit) return QStringLiteral("%1 is larger than a set's file may be").arg(name);
            if (total > MaxArchiveBytes) return QStringLiteral("It unpacks to more than %1 MB").arg(MaxArchiveBytes >> 20);
            if (const int failed = WriteAll(out.handle(), block.constData(), got); failed != 0) return UnpackFailure(name, failed);
        }
    }
    return {};
}

// libarchive's write callback, with the QSaveFile as its client data. Both sides use the number of
// bytes written for success and -1 for failure, so the result is passed on as it is.
la_ssize_t WriteToSaveFile(archive*, void* file, const void* buffer, size_t length) {
    return static_cast<QSaveFile*>(file)->write(static_cast<const char*>(buffer), static_cast<qint64>(length));
}

} // namespace

QString ExportOwnSet(const QString& folderPath, const QString& archivePath) {
    const LoadedSet loaded = LoadOwnSet(folderPath);
    if (!loaded.Set) return QStringLiteral("The set cannot be exported: %1").arg(loaded.Error);
    QSaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("%1 could not be written (%2)").arg(archivePath, file.errorString());

    std::unique_ptr<archive, WriteCloser> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open(a.get(), &file, nullptr, WriteToSaveFile, nullptr) != ARCHIVE_OK)
        return QStringLiteral("%1 could not be written (%2)").arg(archivePath, ArchiveError(a.get()));
    const QDir dir(folderPath);
    for (const QString& name : OwnSetFiles(*loaded.Set)) {
        const QString path = dir.filePath(name);
        const RegularFileRead in = ReadRegularFile(path, EntryLimit(name));
        if (!in.Ok()) return in.Why == RegularFileRead::Problem::TooLarge ? QStringLiteral("%1 is larger than a set's file may be").arg(name) : in.Reason(name);
        const QByteArray& bytes = in.Bytes;
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), bytes.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(path).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(a.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
            return QStringLiteral("%1 could not be written (%2)").arg(archivePath, ArchiveError(a.get()));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return QStringLiteral("%1 could not be written (%2)").arg(archivePath, ArchiveError(a.get()));
    if (!file.commit()) return QStringLiteral("%1 could not be written (%2)").arg(archivePath, file.errorString());
    return {};
}

ImportResult ImportOwnSet(const QString& archivePath, const QString& root) {
    auto refuse = [](const QString& why) { return ImportResult{{}, why}; };
    const QFileInfo info(archivePath);
    if (!info.isFile()) return refuse(QStringLiteral("%1 is not a file").arg(info.fileName()));
    if (info.size() > MaxArchiveBytes) return refuse(QStringLiteral("It is larger than %1 MB, more than any set").arg(MaxArchiveBytes >> 20));
    if (QString why = MeasureArchive(archivePath); !why.isEmpty()) return refuse(why);

    if (!QDir().mkpath(root)) return refuse(QStringLiteral("The sets folder %1 could not be made").arg(root));
    StagingFolder staging(root);
    if (!staging.isValid()) return refuse(QStringLiteral("The sets folder could not take a new set (%1)").arg(staging.errorString()));
    const QDir dir(staging.path());
    if (QString why = Unpack(archivePath, dir); !why.isEmpty()) return refuse(why);

    const RegularFileRead manifest = ReadRegularFile(dir.filePath(QLatin1String(OwnManifestFile)), MaxManifestBytes);
    if (!manifest.Ok()) return refuse(QStringLiteral("Its manifest could not be read"));
    const ManifestRead read = ReadManifest(manifest.Bytes);
    if (!read.Set) return refuse(read.Error);
    const QStringList used = OwnSetFiles(*read.Set);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!used.contains(file)) return refuse(QStringLiteral("It holds %1, which the set does not use").arg(file));
    if (QString why = CheckOwnSetFiles(*read.Set, dir.path()); !why.isEmpty()) return refuse(why);

    // The rename never replaces a folder: another import that took the name first makes this one
    // look for the next free name.
    QString folder;
    for (int attempt = 0; attempt < 5 && folder.isEmpty(); ++attempt) {
        const QString free = FreeSetFolder(root, read.Set->Name);
        if (QDir(root).rename(QFileInfo(staging.path()).fileName(), free)) folder = free;
    }
    if (folder.isEmpty()) return refuse(QStringLiteral("The set could not be put in the sets folder"));
    staging.setAutoRemove(false);
    qCInfo(lcSets) << "imported" << archivePath << "as" << folder;
    return {folder, {}};
}
