#include "services/settings.h"

#include "services/logging.h"
#include "services/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cstdio>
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

// The whole of an existing regular file of sane size; nullopt when it must be left alone.
std::optional<QByteArray> ReadWhole(const QString& path) {
    auto start = ReadStart(path);
    if (!start || !start->clean || start->bytes.size() > Settings::MaxFileSize) return std::nullopt;
    return std::move(start->bytes);
}

// Qt's second lock file of a lock takeover, left by a save killed during the takeover: it goes once
// its process is gone, or, when it names none (killed as it was made), once it is a little old; a
// live takeover names itself at once and holds it only for a moment.
void ClearTakeoverLock(const QString& path) {
    if (!QFileInfo::exists(path)) return;
    QLockFile left(path);
    left.setStaleLockTime(std::chrono::milliseconds(200));
    if (left.tryLock(0)) left.unlock();
}

// Whether the file already holds every value, with no unfinished new file of a killed save beside
// it for this save to clear away. The file is always one whole save, so a read without the lock
// sees one; a save of another copy under way then only comes after this one, which changes nothing.
bool HoldsAlready(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& lines) {
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path + QStringLiteral(".saving"))) return false;
    const auto old = ReadWhole(path);
    if (!old) return false;
    QByteArray updated = *old;
    for (const auto& [key, value] : lines) updated = SetProfileValue(updated, SectionName, key, value);
    return updated == *old;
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

Settings::Settings(QString path) : strPath(std::move(path)) {}

QString Settings::DefaultPath() { return PathFor(QCoreApplication::applicationDirPath(), ConfigHome()); }

QString Settings::PathFor(const QString& programDir, const QString& configHome) {
    const QString beside = programDir + QStringLiteral("/Twindle.ini");
    // access() also answers for read-only mounts, which the permission bits do not show.
    if (QFileInfo::exists(beside) || access(QFile::encodeName(programDir).constData(), W_OK) == 0) return beside;
    return configHome + QStringLiteral("/twindle/Twindle.ini");
}

QString Settings::ConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

std::optional<QString> Settings::ReadSetting(const QString& key) const {
    const auto fileKey = FileKey(key);
    if (!fileKey) return std::nullopt;
    const auto content = ReadHead(strPath);
    if (!content) return std::nullopt;
    const auto value = FindProfileValue(*content, SectionName, *fileKey);
    if (!value || value->isEmpty()) return std::nullopt;
    return QString::fromLatin1(value->left(MaxValueLength));
}

void Settings::WriteSetting(const QString& key, const QString& value) const { WriteSettings({{key, value}}); }

void Settings::WriteSettings(const std::vector<std::pair<QString, QString>>& values) const {
    QStringList keys;
    for (const auto& [key, value] : values) keys << key;
    const auto notWritten = [&](const char* why) {
        qCInfo(lcSettings) << "settings" << keys << "not written to" << strPath << why;
    };
    std::vector<std::pair<QByteArray, QByteArray>> lines;
    for (const auto& [key, value] : values) {
        const auto fileKey = FileKey(key);
        const auto fileValue = FileText(value);
        if (fileKey && fileValue)
            lines.emplace_back(*fileKey, *fileValue);
        else
            qCInfo(lcSettings) << "setting" << key << "not written to" << strPath << "(a name or value the file cannot hold)";
    }
    if (lines.empty()) return;
    // Most closes change nothing: the file is left as it is, without waiting for the lock or
    // flushing one to the disk.
    if (HoldsAlready(strPath, lines)) return;

    // The player's configuration folder may not exist before the first save; the lock lives in it.
    const QFileInfo info(strPath);
    if (!info.dir().exists() && !QDir().mkpath(info.path())) return notWritten("(its folder cannot be made)");

    // Two copies of the game closing at once take turns, each reading the file the other one left.
    // A copy that cannot have the lock at all (a folder it may not write) has nothing to save into.
    QLockFile lock(strPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(LockStaleAfter);
    // Taking over a dead copy's lock goes through a second lock file of Qt's. A save killed in the
    // middle of a takeover leaves that one behind, and while it stands no copy can take the first
    // lock over: it is cleared between tries once it is plainly nobody's.
    const QString takeover = strPath + QStringLiteral(".lock.rmlock");
    QElapsedTimer waited;
    waited.start();
    bool locked = lock.tryLock(0);
    while (!locked && waited.elapsed() < LockWait.count()) {
        ClearTakeoverLock(takeover);
        locked = lock.tryLock(LockRetry);
    }
    if (!locked) return notWritten("(the lock beside it cannot be had)");
    ClearTakeoverLock(takeover);

    // A link to the settings keeps pointing at them: the file it names is the one replaced.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : strPath;
    // The new file is written beside the old one and then takes its place in one step, so the file
    // is always either the old one or the new one whole. Under the lock the new file's name is
    // always the same: what a killed save left there goes with the next save.
    const QString fresh = (target.isEmpty() ? strPath : target) + QStringLiteral(".saving");
    if (QFileInfo::exists(fresh)) QFile::remove(fresh);

    const bool exists = info.exists() || info.isSymLink();
    QByteArray old;
    if (exists) {
        auto content = ReadWhole(strPath);
        if (!content) return notWritten("(the file cannot be read)");
        old = std::move(*content);
    }
    QByteArray updated = old;
    for (const auto& [key, value] : lines) updated = SetProfileValue(updated, SectionName, key, value);
    if (exists && updated == old) return;

    if (target.isEmpty()) return notWritten("(the file it links to cannot be found)");
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return notWritten("(the new file cannot be made)");
    if (exists) file.setPermissions(QFileInfo(target).permissions());
    const bool written = file.write(updated) == updated.size() && file.flush() && ::fsync(file.handle()) == 0 &&
                         file.error() == QFileDevice::NoError;
    file.close();
    if (!written || ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(fresh);
        notWritten(written ? "(the new file could not replace the old one)" : "(the new file could not be written in full)");
    }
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
