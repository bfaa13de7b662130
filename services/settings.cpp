#include "services/settings.h"

#include "services/logging.h"
#include "services/profile.h"
#include "services/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView SectionName = "Game Settings";

// The text of a name or value as it goes into the file, or nullopt when it cannot stand there
// without changing the file's structure (a line break, a NUL, a character outside Latin-1).
std::optional<QByteArray> FileText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF || c == u'\r' || c == u'\n' || c == u'\0') return std::nullopt;
    return text.toLatin1();
}

std::optional<QByteArray> FileKey(const QString& key) {
    auto bytes = FileText(key.trimmed());
    if (!bytes || bytes->isEmpty() || bytes->contains('=') || bytes->startsWith('[') || bytes->startsWith(';'))
        return std::nullopt;
    return bytes;
}

// Up to one byte more than MaxFileSize of a regular file, and whether reading went without error;
// nullopt for a missing, special or unreadable file.
struct FileStart {
    QByteArray bytes;
    bool clean;
};

std::optional<FileStart> ReadStart(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(Settings::MaxFileSize + 1);
    return FileStart{std::move(bytes), file.error() == QFileDevice::NoError};
}

// The first MaxFileSize bytes of a regular file; a line cut off at that limit is dropped, so
// that no value is read half. A missing, special or unreadable file gives nullopt.
std::optional<QByteArray> ReadHead(const QString& path) {
    auto start = ReadStart(path);
    if (!start) return std::nullopt;
    QByteArray& content = start->bytes;
    if (content.size() > Settings::MaxFileSize) {
        content.truncate(Settings::MaxFileSize);
        content.truncate(content.lastIndexOf('\n') + 1);
    }
    return std::move(content);
}

// The files read in the SettingsReadingPass of this thread, if one lives, by path: what ReadHead
// gave for each.
struct ReadingPass {
    int depth = 0;
    std::vector<std::pair<QString, std::optional<QByteArray>>> heads;
};
thread_local ReadingPass readingPass;

// ReadHead, once for each file during a reading pass.
std::optional<QByteArray> ReadHeadInPass(const QString& path) {
    if (readingPass.depth == 0) return ReadHead(path);
    for (const auto& [read, head] : readingPass.heads)
        if (read == path) return head;
    readingPass.heads.emplace_back(path, ReadHead(path));
    return readingPass.heads.back().second;
}

// The whole of an existing regular file of sane size; nullopt when it must be left alone.
std::optional<QByteArray> ReadWhole(const QString& path) {
    auto start = ReadStart(path);
    if (!start || !start->clean || start->bytes.size() > Settings::MaxFileSize) return std::nullopt;
    return std::move(start->bytes);
}

// Whether a lock file beside the settings is nobody's: no live process holds it open (Qt's lock
// keeps it open and flock()ed for as long as it is held), and it names a process of this machine
// that is gone, or names none at all (its copy was killed as it made it). Such a file goes, and
// only while it is still the file that was looked at, so that a lock just made in its place stays.
bool RemoveIfNobodys(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat opened {};
    const int fd = OpenRegularFile(path, opened);
    if (fd < 0) return false;
    bool nobodys = false;
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char text[512] = {};
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        const QList<QByteArray> lines = QByteArray(text, got > 0 ? static_cast<qsizetype>(got) : 0).split('\n');
        bool isNumber = false;
        const qint64 pid = lines.value(0).toLongLong(&isNumber);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const QByteArray named_host = lines.value(2);
        if (!isNumber || pid <= 0)
            nobodys = true;
        else if (named_host.isEmpty() || named_host == host)
            nobodys = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        nobodys = nobodys && ::stat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
                  named.st_ino == opened.st_ino && ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return nobodys;
}

// The lock of the settings and the chain of Qt's takeover files beside it ("<lock>.rmlock",
// "<lock>.rmlock.rmlock", ...), which saves killed while they took over a dead copy's lock leave
// behind: those that are nobody's go, the last of the chain first, whatever their age.
void ClearNobodysLocks(const QString& lockPath) {
    const QFileInfo lock(lockPath);
    const QString stem = lock.fileName();
    QStringList chain;
    for (const QString& entry : lock.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!entry.startsWith(stem)) continue;
        QStringView rest = QStringView(entry).sliced(stem.size());
        while (rest.startsWith(u".rmlock")) rest = rest.sliced(7);
        if (rest.isEmpty()) chain << entry;
    }
    std::sort(chain.begin(), chain.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& entry : chain) RemoveIfNobodys(lock.dir().filePath(entry));
}

// Whether the file already holds every value, with no unfinished new file of a killed save beside
// it for this save to clear away. The file is always one whole save, so a read without the lock
// sees one; a save of another copy under way then only comes after this one, which changes nothing.
// The file's text after an update: the values set, then the keys gone removed.
QByteArray Updated(QByteArray content, const std::vector<std::pair<QByteArray, QByteArray>>& lines,
                   const std::vector<QByteArray>& gone) {
    for (const auto& [key, value] : lines) content = SetProfileValue(content, SectionName, key, value);
    for (const QByteArray& key : gone) content = RemoveProfileKey(content, SectionName, key);
    return content;
}

bool HoldsAlready(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& lines,
                  const std::vector<QByteArray>& gone) {
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path + QStringLiteral(".saving"))) return false;
    const auto old = ReadWhole(path);
    if (!old) return false;
    return Updated(*old, lines, gone) == *old;
}

// The digits of a decimal number: an optional sign, digits, optionally a point and more digits.
struct Decimal {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

std::optional<Decimal> ParseDecimal(QStringView text) {
    text = text.trimmed();
    Decimal number;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        number.negative = text.front() == u'-';
        text = text.sliced(1);
    }
    const qsizetype point = text.indexOf(u'.');
    number.whole = point < 0 ? text : text.first(point);
    number.fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    const auto allDigits = [](QStringView digits) {
        for (const QChar c : digits)
            if (c < u'0' || c > u'9') return false;
        return true;
    };
    if (number.whole.isEmpty() && number.fraction.isEmpty()) return std::nullopt;
    if (!allDigits(number.whole) || !allDigits(number.fraction)) return std::nullopt;
    return number;
}

} // namespace

Settings::Settings(QString path, QString fallback) : filePath(std::move(path)), fallbackPath(std::move(fallback)) {}

QString Settings::DefaultPath() { return PathFor(QCoreApplication::applicationDirPath(), ConfigHome()); }

QString Settings::DefaultFallbackPath() { return ConfigFile(ConfigHome()); }

QString Settings::ConfigFile(const QString& configHome) { return configHome + QStringLiteral("/twindle/Twindle.ini"); }

QString Settings::PathFor(const QString& programDir, const QString& configHome) {
    const QString config = ConfigFile(configHome);
    if (QFileInfo(config).isFile()) return config;
    const QString beside = programDir + QStringLiteral("/Twindle.ini");
    // access() also answers for read-only mounts, which the permission bits do not show.
    if (QFileInfo::exists(beside) || access(QFile::encodeName(programDir).constData(), W_OK) == 0) return beside;
    return config;
}

QString Settings::ConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString Settings::ProgressPathFor(const QString& settingsPath, const QString& programDir, const QString& dataHome) {
    const QString settingsDir = QDir::cleanPath(QFileInfo(settingsPath).absolutePath());
    if (settingsDir == QDir::cleanPath(QFileInfo(programDir).absoluteFilePath()))
        return settingsDir + QStringLiteral("/progress.sqlite");
    return dataHome + QStringLiteral("/twindle/progress.sqlite");
}

QString Settings::DataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

std::optional<QString> Settings::ReadSetting(const QString& key) const {
    const auto fileKey = FileKey(key);
    if (!fileKey) return std::nullopt;
    const auto content = ReadHeadInPass(filePath);
    if (!content) return std::nullopt;
    const auto value = FindProfileValue(*content, SectionName, *fileKey);
    if (!value || value->isEmpty()) return std::nullopt;
    return QString::fromLatin1(value->left(MaxValueLength));
}

void Settings::WriteSetting(const QString& key, const QString& value) const { WriteSettings({{key, value}}); }

void Settings::WriteSettings(const std::vector<std::pair<QString, QString>>& values, const QStringList& goneKeys) const {
    QStringList keys;
    for (const auto& [key, value] : values) keys << key;
    std::vector<QByteArray> gone;
    for (const QString& key : goneKeys)
        if (const auto fileKey = FileKey(key)) gone.push_back(*fileKey);
    std::vector<std::pair<QByteArray, QByteArray>> lines;
    for (const auto& [key, value] : values) {
        const auto fileKey = FileKey(key);
        const auto fileValue = FileText(value);
        if (fileKey && fileValue)
            lines.emplace_back(*fileKey, *fileValue);
        else
            qCInfo(lcSettings) << "setting" << key << "not written to" << filePath << "(a name or value the file cannot hold)";
    }
    if (lines.empty() && gone.empty()) return;
    // Whatever happens to the files, reads after the save open them afresh.
    readingPass.heads.clear();
    if (WriteInto(filePath, lines, gone, keys, QString()) != SaveOutcome::Failed) return;
    // The program's folder cannot keep the settings (read-only, full): they go to the player's
    // configuration folder, which starts as a copy of the file here so that none of its lines is lost.
    if (fallbackPath.isEmpty() || fallbackPath == filePath) return;
    if (WriteInto(fallbackPath, lines, gone, keys, filePath) == SaveOutcome::Written)
        qCInfo(lcSettings) << "settings" << keys << "written to" << fallbackPath << "instead of" << filePath;
}

Settings::SaveOutcome Settings::WriteInto(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& lines,
                                          const std::vector<QByteArray>& gone, const QStringList& keys, const QString& seed) {
    const auto notWritten = [&](const char* why) {
        qCInfo(lcSettings) << "settings" << keys << "not written to" << path << why;
        return SaveOutcome::Failed;
    };
    // Most closes change nothing: the file is left as it is, without waiting for the lock or
    // flushing one to the disk.
    if (HoldsAlready(path, lines, gone)) return SaveOutcome::Written;

    // The player's configuration folder may not exist before the first save; the lock lives in it.
    const QFileInfo info(path);
    if (!info.dir().exists() && !QDir().mkpath(info.path())) return notWritten("(its folder cannot be made)");

    // Two copies of the game closing at once take turns, each reading the file the other one left.
    // Lock files that are nobody's (left by killed copies, and by saves killed while they took a
    // dead copy's lock over) are cleared first and between tries; only a live copy's lock is
    // waited for, and a lock that cannot be made at all (a folder that may not be written, a full
    // disk) ends the save at once.
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(LockStaleAfter);
    QElapsedTimer waited;
    waited.start();
    ClearNobodysLocks(lockPath);
    bool locked = lock.tryLock(0);
    while (!locked && lock.error() == QLockFile::LockFailedError && waited.elapsed() < LockWait.count()) {
        ClearNobodysLocks(lockPath);
        locked = lock.tryLock(LockRetry);
    }
    if (!locked) {
        if (lock.error() == QLockFile::LockFailedError) {
            qCInfo(lcSettings) << "settings" << keys << "not written to" << path << "(another copy of the game holds its lock)";
            return SaveOutcome::Busy;
        }
        return notWritten(lock.error() == QLockFile::PermissionError ? "(its folder may not be written)"
                                                                     : "(the lock beside it cannot be made: the disk may be full)");
    }
    ClearNobodysLocks(lockPath);

    // A link to the settings keeps pointing at them: the file it names is the one replaced.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    // The new file is written beside the old one and then takes its place in one step, so the file
    // is always either the old one or the new one whole. Under the lock the new file's name is
    // always the same: what a killed save left there goes with the next save.
    const QString fresh = (target.isEmpty() ? path : target) + QStringLiteral(".saving");
    if (QFileInfo::exists(fresh)) QFile::remove(fresh);

    bool exists = info.exists() || info.isSymLink();
    QByteArray old;
    if (exists) {
        auto content = ReadWhole(path);
        if (!content && !target.isEmpty() && TooLarge(target)) {
            // Too large to be read whole and rewritten: kept aside, and the file started afresh, so
            // that this save and every later one are kept.
            const QString aside = TooLargeAside(target);
            QFile::remove(aside);
            if (::rename(QFile::encodeName(target).constData(), QFile::encodeName(aside).constData()) != 0)
                return notWritten("(it is larger than 1 MB and cannot be moved aside)");
            qCWarning(lcSettings).noquote() << target << "was larger than 1 MB: kept as" << aside << "and started afresh";
            content = QByteArray();
            exists = false;
        }
        if (!content) return notWritten("(the file cannot be read)");
        old = std::move(*content);
    } else if (!seed.isEmpty()) {
        if (auto content = ReadWhole(seed)) old = std::move(*content);
    }
    if (!exists && seed.isEmpty() && lines.empty()) return SaveOutcome::Written; // nothing to take out of no file
    const QByteArray updated = Updated(old, lines, gone);
    if (exists && updated == old) return SaveOutcome::Written;

    if (target.isEmpty()) return notWritten("(the file it links to cannot be found)");
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return notWritten("(the new file cannot be made)");
    if (exists) file.setPermissions(QFileInfo(target).permissions());
    const bool written = file.write(updated) == updated.size() && file.flush() && ::fsync(file.handle()) == 0 &&
                         file.error() == QFileDevice::NoError;
    file.close();
    if (!written || ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(fresh);
        return notWritten(written ? "(the new file could not replace the old one)" : "(the new file could not be written in full)");
    }
    return SaveOutcome::Written;
}

bool Settings::TooLarge(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > MaxFileSize;
}

QString Settings::TooLargeAside(const QString& path) { return path + QStringLiteral(".too-large"); }

SettingsReadingPass::SettingsReadingPass() { ++readingPass.depth; }

SettingsReadingPass::~SettingsReadingPass() {
    if (--readingPass.depth == 0) readingPass.heads.clear();
}

std::optional<int16_t> SettingToInt16(const QString& text) {
    const auto number = ParseDecimal(text);
    if (!number) return std::nullopt;
    // Six significant digits are more than any 16-bit value needs; more means out of range.
    QStringView whole = number->whole;
    while (whole.size() > 1 && whole.front() == u'0') whole = whole.sliced(1);
    if (whole.size() > 6) return std::nullopt;
    long magnitude = 0;
    for (const QChar c : whole) magnitude = magnitude * 10 + (c.unicode() - u'0');

    const QStringView fraction = number->fraction;
    if (!fraction.isEmpty()) {
        const QChar first = fraction.front();
        const bool restNonZero = [&] {
            for (const QChar c : fraction.sliced(1))
                if (c != u'0') return true;
            return false;
        }();
        const bool up = first > u'5' || (first == u'5' && (restNonZero || magnitude % 2 == 1));
        if (up) ++magnitude;
    }
    const long value = number->negative ? -magnitude : magnitude;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::optional<bool> SettingToBool(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    const auto number = ParseDecimal(trimmed);
    if (!number) return std::nullopt;
    const auto nonZero = [](QStringView digits) {
        for (const QChar c : digits)
            if (c != u'0') return true;
        return false;
    };
    return nonZero(number->whole) || nonZero(number->fraction);
}
