#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The settings file "Twindle.ini", section "Game Settings". The file is Latin-1 text in the
// profile format (see profile.h); every operation opens it afresh, but for reads during a
// SettingsReadingPass.
class Settings {
public:
    // fallback, when given, is where a save goes that cannot be made at path (see WriteSettings).
    explicit Settings(QString path, QString fallback = {});

    // The value of a key with surrounding blanks and matching quotes removed, at most 127
    // characters; nullopt when the key is missing or its value empty.
    std::optional<QString> ReadSetting(const QString& key) const;
    // Stores a value, creating the file, the section and the key as needed. The new file replaces
    // the old one only once it is completely written; a failure leaves the old file as it was and
    // is otherwise ignored.
    void WriteSetting(const QString& key, const QString& value) const;
    // Stores several values as one update of the file: one read, one replace of the whole file,
    // every other line kept byte for byte. The update waits for another copy's update of the same
    // file (a lock file beside it, held for a few milliseconds), and is dropped when it still has
    // no lock after LockWait (a live copy stuck in its update). Lock files that are nobody's go at
    // once, whatever their name and age: the lock and Qt's chain of takeover files beside it
    // ("Twindle.ini.lock.rmlock..."), when no live process holds them and they name a process that
    // is gone, or none. A killed update leaves the old file, and the next update removes the
    // unfinished new file it left. An update that fails for any other reason (a folder that may
    // not be written, a full disk) fails at once; it then goes to the fallback file, which starts
    // as a copy of this one when it is new. Every failure leaves a line under twindle.settings.
    // Keys or values that cannot stand in the file are left out. The keys in gone leave the file
    // in the same update (the seats of players no longer at the table). When the file holds every
    // value already and none of the keys gone, it is left as it is without the lock.
    void WriteSettings(const std::vector<std::pair<QString, QString>>& values, const QStringList& gone = {}) const;

    const QString& Path() const { return filePath; }
    const QString& Fallback() const { return fallbackPath; }
    // "Twindle.ini" of the running program (see PathFor), and the file its saves fall back on when
    // they cannot be made there: the one in the player's configuration folder (ConfigFile).
    static QString DefaultPath();
    static QString DefaultFallbackPath();
    // Where a program in programDir keeps "Twindle.ini", in this order: the configuration
    // folder's file (ConfigFile) when it is there (a save that could not be made beside the program
    // went there), the file beside the program when it is there or the folder is writable (a
    // portable copy), and otherwise the configuration folder's (made at the first save).
    static QString PathFor(const QString& programDir, const QString& configHome);
    // configHome + "/twindle/Twindle.ini". configHome is $XDG_CONFIG_HOME, or ~/.config without it.
    static QString ConfigFile(const QString& configHome);
    // $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config.
    static QString ConfigHome();
    // Where the record of games lives for a settings file at settingsPath: beside it for a copy
    // that keeps its settings in its own folder, otherwise in dataHome + "/twindle/".
    static QString ProgressPathFor(const QString& settingsPath, const QString& programDir, const QString& dataHome);
    // $XDG_DATA_HOME when it is an absolute path, otherwise $HOME/.local/share.
    static QString DataHome();

    // Only this much of a settings file is read. A larger file is not rewritten: the next save
    // moves it aside (TooLargeAside) and starts the file afresh with what it saves.
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    // Whether the file at path is a regular file larger than MaxFileSize, and where such a file is kept
    // once a save has started afresh.
    static bool TooLarge(const QString& path);
    static QString TooLargeAside(const QString& path);
    static constexpr qsizetype MaxValueLength = 127;
    static constexpr std::chrono::milliseconds LockWait{2000};
    static constexpr std::chrono::milliseconds LockStaleAfter{1000};
    static constexpr std::chrono::milliseconds LockRetry{50};   // between tries for the lock

private:
    enum class SaveOutcome { Written, Busy, Failed };
    static SaveOutcome WriteInto(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& lines,
                                 const std::vector<QByteArray>& gone, const QStringList& keys, const QString& seed);
    QString filePath;
    QString fallbackPath;
};

// One pass over the settings, such as the window's start-up, when the window and its rooms read
// their keys one after another: while one lives, reads on its thread read each file once and take
// every value from that one read. A save through any Settings ends the reuse, so that what was saved
// is read back. Reads on other threads, and reads after the pass, open the file afresh.
class SettingsReadingPass {
public:
    SettingsReadingPass();
    ~SettingsReadingPass();
    SettingsReadingPass(const SettingsReadingPass&) = delete;
    SettingsReadingPass& operator=(const SettingsReadingPass&) = delete;
};

// Conversions of a stored value; nullopt when the text does not convert.
// A 16-bit integer from decimal text, a fraction rounded to the nearest, halves to the even one.
std::optional<int16_t> SettingToInt16(const QString& text);
// "True" or "False" in any case, or a number: zero is false, any other number true.
std::optional<bool> SettingToBool(const QString& text);
