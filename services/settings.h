#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The settings file "Twindle.ini", section "Game Settings". The file is Latin-1 text in the
// profile format (see profile.h); every operation opens it afresh.
class Settings {
public:
    explicit Settings(QString strPath);

    // The value of a key with surrounding blanks and matching quotes removed, at most 127
    // characters; nullopt when the key is missing or its value empty.
    std::optional<QString> ReadSetting(const QString& key) const;
    // Stores a value, creating the file, the section and the key as needed. The new file replaces
    // the old one only once it is completely written; a failure leaves the old file as it was and
    // is otherwise ignored.
    void WriteSetting(const QString& key, const QString& value) const;
    // Stores several values as one update of the file: one read, one replace of the whole file,
    // every other line kept byte for byte. The update waits for another copy's update of the same
    // file (a lock file beside it, held for a few milliseconds): a lock left by a process that is
    // gone is taken over at once (also when a save killed while taking it over left Qt's second
    // lock file of the takeover behind), one that names no owner (its update was killed as it made it)
    // once it is older than LockStaleAfter, and the update is dropped when it still has no lock
    // after LockWait (a live copy stuck in its update). A killed update leaves the old file, and
    // the next update removes the unfinished new file it left.
    // Keys or values that cannot stand in the file are left out. When the file holds every value
    // already, it is left as it is without the lock.
    void WriteSettings(const std::vector<std::pair<QString, QString>>& values) const;

    const QString& Path() const { return strPath; }
    // "Twindle.ini" beside the running program, or in the player's configuration folder when
    // the program's folder cannot keep it (see PathFor).
    static QString DefaultPath();
    // Where a program in programDir keeps "Twindle.ini": beside it when the file is already there
    // or the folder is writable (a portable copy), otherwise in configHome + "/twindle/" (the
    // folder is made at the first save). configHome is $XDG_CONFIG_HOME, or ~/.config without it.
    static QString PathFor(const QString& programDir, const QString& configHome);
    // $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config.
    static QString ConfigHome();

    // Only this much of a settings file is read; a larger file is never rewritten.
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    static constexpr qsizetype MaxValueLength = 127;
    static constexpr std::chrono::milliseconds LockWait{2000};
    static constexpr std::chrono::milliseconds LockStaleAfter{1000};
    static constexpr std::chrono::milliseconds LockRetry{50};   // between tries for the lock

private:
    QString strPath;
};

// Conversions of a stored value; nullopt when the text does not convert.
// A 16-bit integer from decimal text, a fraction rounded to the nearest, halves to the even one.
std::optional<int16_t> SettingToInt16(const QString& text);
// "True" or "False" in any case, or a number: zero is false, any other number true.
std::optional<bool> SettingToBool(const QString& text);
