#pragma once

#include "services/settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What a key's value is, as the file writes it: a 16-bit number, "True" or "False", or text.
enum class SettingType { Int16, Bool, Text };

// The parts of the settings file, in the order their keys go into a file written afresh: the
// window's five choices, then the rooms' keys, and last the children who share the computer. A key
// the file holds already keeps its line.
enum class SettingsPart { Choices, Scanning, OwnSet, Players, Voice, Progress, Children };

// One key of the settings file, declared once by the part of the program that keeps it. Each part
// declares its keys as one table, in the order they go into the file.
struct SettingKey {
    const char* Name;
    SettingType Type;
    const char* Default; // what a missing, empty or unreadable value stands for, as the file writes it
    SettingsPart Part;

    QString Key() const { return QString::fromLatin1(Name); }
};

// A declared key as the file holds it: the text (nullopt when missing or empty), or the typed
// value, which is the key's default where the text is missing or does not convert.
std::optional<QString> StoredText(const Settings& file, const SettingKey& key);
int16_t ReadInt16(const Settings& file, const SettingKey& key);
bool ReadBool(const Settings& file, const SettingKey& key);
QString ReadText(const Settings& file, const SettingKey& key);

// The values of one save. Only declared keys are taken, in whatever order they are set; a key
// set twice keeps the last value.
class SettingsUpdate {
public:
    void Set(const SettingKey& key, bool on);
    void Set(const SettingKey& key, int16_t number);
    void Set(const SettingKey& key, const QString& text);
    void Set(const SettingKey& key, const char* text) = delete; // would be taken as a flag
    // The key leaves the file with this save (what a part no longer has, such as a seat gone).
    void Remove(const SettingKey& key);

private:
    friend class SettingsCatalogue;
    void Put(const SettingKey& key, QString text);
    std::vector<std::pair<const SettingKey*, QString>> values;
    std::vector<const SettingKey*> removed;
};

// Every key the window and its rooms declare, and how each of them gives its values at a save.
class SettingsCatalogue {
public:
    using Saver = std::function<void(SettingsUpdate&)>;
    // The keys of one part, and what it saves; nothing is asked of an owner that has gone.
    void Declare(std::span<const SettingKey> keys, QObject* owner, Saver save);
    // Every declared key once, in the order of the file.
    std::vector<const SettingKey*> Keys() const;
    // The values of a save, asked of every part still there, in the order of the file. A key no
    // part sets is left out: the file keeps what it holds for it.
    std::vector<std::pair<QString, QString>> Lines() const;
    // A whole save: those lines, and the declared keys that leave the file with them.
    struct Save {
        std::vector<std::pair<QString, QString>> Lines;
        QStringList Gone;
    };
    Save Update() const;

private:
    struct Declared {
        std::span<const SettingKey> Keys;
        QPointer<QObject> Owner;
        Saver Save;
    };
    std::vector<const Declared*> InFileOrder() const;
    std::vector<Declared> parts;
};
