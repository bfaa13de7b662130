#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The settings file "Twindle.ini", section "Game Settings", read and written one key at a time.
class Settings {
public:
    explicit Settings(QString strPath);

    // The value of a key with surrounding blanks and matching quotes removed, at most 127
    // characters; nullopt when the key is missing or its value empty.
    std::optional<QString> ReadSetting(const QString& key) const;
    // Stores a value, creating the file, the section and the key as needed. Failures are ignored.
    void WriteSetting(const QString& key, const QString& value) const;

    const QString& Path() const { return strPath; }
    // "Twindle.ini" in the folder of the running program.
    static QString DefaultPath();

private:
    QString strPath;
};

// Conversions of a stored value; nullopt when the text does not convert.
std::optional<int16_t> SettingToInt16(const QString& text);
std::optional<bool> SettingToBool(const QString& text);
