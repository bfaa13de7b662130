#include "arena/frmarena.h"

#include "services/settingkeys.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// The five choices, with what the window shows before any setting.
constexpr SettingKey ChoiceKeys[] = {
    {"Image", SettingType::Int16, "4", SettingsPart::Choices}, // Pictures
    {"Level", SettingType::Int16, "1", SettingsPart::Choices},
    {"Strategy", SettingType::Int16, "1", SettingsPart::Choices}, // Direct Match
    {"Scoring", SettingType::Bool, "True", SettingsPart::Choices},
    {"Sound", SettingType::Bool, "True", SettingsPart::Choices},
};
constexpr const SettingKey& ImageKey = ChoiceKeys[0];
constexpr const SettingKey& LevelKey = ChoiceKeys[1];
constexpr const SettingKey& StrategyKey = ChoiceKeys[2];
constexpr const SettingKey& ScoringKey = ChoiceKeys[3];
constexpr const SettingKey& SoundKey = ChoiceKeys[4];

// A stored code plus its group's tens, narrowed on purpose: a code out of range stays unknown.
int16_t ChoiceCode(int16_t value, int tens) { return static_cast<int16_t>(int32_t{value} + tens); }

} // namespace

// Values that convert are applied as read, in range or not; ShowChoice ignores codes it does not know.
void frmArena::ReadSettings() {
    // The five choices are written at every save.
    settings.Declare(ChoiceKeys, this, [this](SettingsUpdate& save) {
        save.Set(ImageKey, ThisGame.Image);
        save.Set(LevelKey, ThisGame.Level);
        save.Set(StrategyKey, ThisGame.Strategy);
        save.Set(ScoringKey, ThisGame.ShowScore);
        save.Set(SoundKey, ThisGame.Sound);
    });
    const Settings file(seams.SettingsPath);
    // A file grown past what is read is started afresh at the next save: the player is told once,
    // at the start that still reads it.
    if (Settings::TooLarge(seams.SettingsPath)) {
        const QString name = QFileInfo(seams.SettingsPath).fileName();
        QTimer::singleShot(0, this, [this, name] {
            ShowNotice(QStringLiteral("%1 is larger than 1 MB, more than Twindle reads: it is started afresh when the game "
                                      "closes, with the choices in play, and the old file is kept as %2.")
                           .arg(name, QFileInfo(Settings::TooLargeAside(seams.SettingsPath)).fileName()));
        });
    }
    ThisGame.Image = ReadInt16(file, ImageKey);
    ShowChoice(ChoiceCode(ThisGame.Image, 10));
    ThisGame.Level = ReadInt16(file, LevelKey);
    ShowChoice(ChoiceCode(ThisGame.Level, 20));
    ThisGame.ShowScore = ReadBool(file, ScoringKey);
    if (!ThisGame.ShowScore) ShowChoice(32);
    ThisGame.Sound = ReadBool(file, SoundKey);
    if (!ThisGame.Sound) ShowChoice(33);
    ThisGame.Strategy = ReadInt16(file, StrategyKey);
    ShowChoice(ChoiceCode(ThisGame.Strategy, 40));
}

// The declared keys of the window and its rooms go into the file as one update, so that the file
// never holds some of them.
void frmArena::SaveSettings() {
    const SettingsCatalogue::Save save = settings.Update();
    Settings(seams.SettingsPath, seams.SettingsFallbackPath).WriteSettings(save.Lines, save.Gone);
}

void frmArena::SaveSettingsUnlessClosed() {
    if (blnClosed) return;
    blnClosed = true;
    SaveSettings();
}
