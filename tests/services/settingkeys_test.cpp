// Declared settings keys: the order a save writes them in, what it leaves out, and the typed
// reading of a real file with each key's default.
#include "services/settingkeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr SettingKey ChoiceKeys[] = {{"Image", SettingType::Int16, "4", SettingsPart::Choices},
                                     {"Sound", SettingType::Bool, "True", SettingsPart::Choices}};
constexpr SettingKey VoiceKeys[] = {{"SayTextsAloud", SettingType::Bool, "True", SettingsPart::Voice}};
constexpr SettingKey OwnSetKeys[] = {{"OwnSet", SettingType::Text, "", SettingsPart::OwnSet}};
constexpr SettingKey Undeclared{"Stray", SettingType::Text, "", SettingsPart::Choices};

using Lines = std::vector<std::pair<QString, QString>>;

TEST(SettingKeys, ASaveWritesThePartsInTheOrderOfTheFileWhateverOrderTheyCameIn) {
    QObject owner;
    SettingsCatalogue catalogue;
    catalogue.Declare(VoiceKeys, &owner, [](SettingsUpdate& save) { save.Set(VoiceKeys[0], false); });
    catalogue.Declare(ChoiceKeys, &owner, [](SettingsUpdate& save) {
        save.Set(ChoiceKeys[1], true);
        save.Set(ChoiceKeys[0], int16_t{3});
        save.Set(ChoiceKeys[0], int16_t{-7}); // set again: the last value, in its declared place
        save.Set(Undeclared, QStringLiteral("x"));
    });
    EXPECT_EQ(catalogue.Lines(), (Lines{{"Image", "-7"}, {"Sound", "True"}, {"SayTextsAloud", "False"}}));
    ASSERT_EQ(catalogue.Keys().size(), 3u);
    EXPECT_EQ(catalogue.Keys().back(), &VoiceKeys[0]);
}

TEST(SettingKeys, APartThatSetsNothingOrWhoseRoomHasGoneLeavesTheFileAsItIs) {
    auto room = std::make_unique<QObject>();
    QObject window;
    int asked = 0;
    SettingsCatalogue catalogue;
    catalogue.Declare(ChoiceKeys, &window, [](SettingsUpdate& save) { save.Set(ChoiceKeys[0], int16_t{1}); });
    catalogue.Declare(OwnSetKeys, &window, [](SettingsUpdate&) {});
    catalogue.Declare(VoiceKeys, room.get(), [&asked](SettingsUpdate& save) {
        ++asked;
        save.Set(VoiceKeys[0], true);
    });
    room.reset();
    EXPECT_EQ(catalogue.Lines(), (Lines{{"Image", "1"}}));
    EXPECT_EQ(asked, 0) << "a room that has gone was asked for its settings";
}

TEST(SettingKeys, AMissingEmptyOrUnreadableValueReadsAsTheKeysDefault) {
    const struct {
        const char* Case;
        QByteArray File;
        int16_t Image;
        bool Sound;
        QString OwnSet;
    } cases[] = {
        {"no file", {}, 4, true, ""},
        {"every key stored", "[Game Settings]\nImage=2\nSound=False\nOwnSet=family\n", 2, false, "family"},
        {"empty values", "[Game Settings]\nImage=\nSound=\nOwnSet=\n", 4, true, ""},
        {"unreadable values", "[Game Settings]\nImage=two\nSound=maybe\n", 4, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Twindle.ini"));
        if (!c.File.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.File);
        }
        const Settings settings(path);
        EXPECT_EQ(ReadInt16(settings, ChoiceKeys[0]), c.Image);
        EXPECT_EQ(ReadBool(settings, ChoiceKeys[1]), c.Sound);
        EXPECT_EQ(ReadText(settings, OwnSetKeys[0]), c.OwnSet);
        EXPECT_EQ(StoredText(settings, OwnSetKeys[0]).has_value(), !c.OwnSet.isEmpty());
    }
}

} // namespace
