#include "services/settingkeys.h"

#include "services/logging.h"

#include <algorithm>

std::optional<QString> StoredText(const Settings& file, const SettingKey& key) { return file.ReadSetting(key.Key()); }

int16_t ReadInt16(const Settings& file, const SettingKey& key) {
    const std::optional<QString> text = StoredText(file, key);
    const std::optional<int16_t> value = text ? SettingToInt16(*text) : std::nullopt;
    return value.value_or(SettingToInt16(QString::fromLatin1(key.Default)).value_or(0));
}

bool ReadBool(const Settings& file, const SettingKey& key) {
    const std::optional<QString> text = StoredText(file, key);
    const std::optional<bool> value = text ? SettingToBool(*text) : std::nullopt;
    return value.value_or(SettingToBool(QString::fromLatin1(key.Default)).value_or(false));
}

QString ReadText(const Settings& file, const SettingKey& key) {
    return StoredText(file, key).value_or(QString::fromLatin1(key.Default));
}

void SettingsUpdate::Set(const SettingKey& key, bool on) { Put(key, on ? QStringLiteral("True") : QStringLiteral("False")); }

void SettingsUpdate::Set(const SettingKey& key, int16_t number) { Put(key, QString::number(number)); }

void SettingsUpdate::Set(const SettingKey& key, const QString& text) { Put(key, text); }

void SettingsUpdate::Remove(const SettingKey& key) {
    std::erase_if(values, [&key](const auto& set) { return set.first == &key; });
    if (std::find(removed.begin(), removed.end(), &key) == removed.end()) removed.push_back(&key);
}

void SettingsUpdate::Put(const SettingKey& key, QString text) {
    std::erase(removed, &key);
    for (auto& [set, value] : values)
        if (set == &key) {
            value = std::move(text);
            return;
        }
    values.emplace_back(&key, std::move(text));
}

void SettingsCatalogue::Declare(std::span<const SettingKey> keys, QObject* owner, Saver save) {
    parts.push_back({keys, owner, std::move(save)});
}

std::vector<const SettingKey*> SettingsCatalogue::Keys() const {
    std::vector<const SettingKey*> keys;
    for (const Declared& part : parts)
        for (const SettingKey& key : part.Keys)
            if (std::find(keys.begin(), keys.end(), &key) == keys.end()) keys.push_back(&key);
    std::stable_sort(keys.begin(), keys.end(), [](const SettingKey* a, const SettingKey* b) { return a->Part < b->Part; });
    return keys;
}

std::vector<std::pair<QString, QString>> SettingsCatalogue::Lines() const { return Update().Lines; }

SettingsCatalogue::Save SettingsCatalogue::Update() const {
    SettingsUpdate update;
    for (const Declared& part : parts)
        if (part.Owner && part.Save) part.Save(update);
    const std::vector<const SettingKey*> keys = Keys();
    Save save;
    for (const SettingKey* key : keys) {
        for (const auto& [set, value] : update.values)
            if (set == key) save.Lines.emplace_back(key->Key(), value);
        if (std::find(update.removed.begin(), update.removed.end(), key) != update.removed.end()) save.Gone << key->Key();
    }
    for (const auto& [set, value] : update.values)
        if (std::find(keys.begin(), keys.end(), set) == keys.end())
            qCWarning(lcSettings) << "setting" << set->Name << "left out of the save: no part of the game declares it";
    return save;
}
