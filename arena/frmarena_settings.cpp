#include "arena/frmarena.h"

#include "services/settings.h"

#include <optional>

namespace {

// A stored number, or what the window shows before any setting where the key is missing, empty
// or unreadable.
int16_t ReadInt16(const Settings& file, const char* key, int16_t initial) {
    const std::optional<QString> text = file.ReadSetting(QString::fromLatin1(key));
    const std::optional<int16_t> value = text ? SettingToInt16(*text) : std::nullopt;
    return value.value_or(initial);
}

bool ReadBool(const Settings& file, const char* key, bool initial) {
    const std::optional<QString> text = file.ReadSetting(QString::fromLatin1(key));
    const std::optional<bool> value = text ? SettingToBool(*text) : std::nullopt;
    return value.value_or(initial);
}

// A stored code plus its group's tens, narrowed on purpose: a code out of range stays unknown.
int16_t ChoiceCode(int16_t value, int tens) { return static_cast<int16_t>(int32_t{value} + tens); }

} // namespace

// Values that convert are applied as read, in range or not; ShowChoice ignores codes it does not know.
void frmArena::ReadSettings() {
    const Settings file(seams.SettingsPath);
    ThisGame.Image = ReadInt16(file, "Image", Code(ImageSet::Pictures));
    ShowChoice(ChoiceCode(ThisGame.Image, 10));
    ThisGame.Level = ReadInt16(file, "Level", Code(GameLevel::One));
    ShowChoice(ChoiceCode(ThisGame.Level, 20));
    ThisGame.ShowScore = ReadBool(file, "Scoring", true);
    if (!ThisGame.ShowScore) ShowChoice(32);
    ThisGame.Sound = ReadBool(file, "Sound", true);
    if (!ThisGame.Sound) ShowChoice(33);
    ThisGame.Strategy = ReadInt16(file, "Strategy", Code(MatchStrategy::Direct));
    ShowChoice(ChoiceCode(ThisGame.Strategy, 40));
}

// The five choices, and the keys that other parts of the program add after them, go into the file
// as one update, so that the file never holds some of them.
void frmArena::SaveSettings() {
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    std::vector<std::pair<QString, QString>> values{{QStringLiteral("Image"), QString::number(ThisGame.Image)},
                                                    {QStringLiteral("Level"), QString::number(ThisGame.Level)},
                                                    {QStringLiteral("Strategy"), QString::number(ThisGame.Strategy)},
                                                    {QStringLiteral("Scoring"), flag(ThisGame.ShowScore)},
                                                    {QStringLiteral("Sound"), flag(ThisGame.Sound)}};
    emit SavingSettings(values);
    Settings(seams.SettingsPath, seams.SettingsFallbackPath).WriteSettings(values);
}

void frmArena::SaveSettingsUnlessClosed() {
    if (blnClosed) return;
    blnClosed = true;
    SaveSettings();
}
