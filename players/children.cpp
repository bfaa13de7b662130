#include "players/children.h"

#include "model/playerssettings.h"

#include <algorithm>

namespace {

constexpr SettingKey ChildrenKeys[] = {
    {"Children", SettingType::Int16, "0", SettingsPart::Children},
    {"Child1Name", SettingType::Text, "", SettingsPart::Children},
    {"Child1Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child1Picture", SettingType::Text, "", SettingsPart::Children},
    {"Child2Name", SettingType::Text, "", SettingsPart::Children},
    {"Child2Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child2Picture", SettingType::Text, "", SettingsPart::Children},
    {"Child3Name", SettingType::Text, "", SettingsPart::Children},
    {"Child3Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child3Picture", SettingType::Text, "", SettingsPart::Children},
    {"Child4Name", SettingType::Text, "", SettingsPart::Children},
    {"Child4Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child4Picture", SettingType::Text, "", SettingsPart::Children},
    {"Child5Name", SettingType::Text, "", SettingsPart::Children},
    {"Child5Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child5Picture", SettingType::Text, "", SettingsPart::Children},
    {"Child6Name", SettingType::Text, "", SettingsPart::Children},
    {"Child6Colour", SettingType::Text, "", SettingsPart::Children},
    {"Child6Picture", SettingType::Text, "", SettingsPart::Children},
};
static_assert(std::size(ChildrenKeys) == 1 + 3 * Children::MaxChildren, "a count and three keys for each child");

const SettingKey& KeyOf(int place, int part) { return ChildrenKeys[1 + 3 * place + part]; }

} // namespace

std::span<const SettingKey> Children::Keys() { return ChildrenKeys; }

Children Children::Read(const Settings& file) {
    Children children;
    const int count = std::clamp<int>(ReadInt16(file, ChildrenKeys[0]), 0, MaxChildren);
    for (int place = 0; place < count; ++place) {
        const auto stored = StoredText(file, KeyOf(place, 0));
        const std::optional<QString> name = stored ? NameFromStored(*stored) : std::nullopt;
        if (!name) continue;
        Player child{*name, ReadText(file, KeyOf(place, 1)), ReadText(file, KeyOf(place, 2)), std::nullopt};
        // The table's own check of a name and a token.
        if (const auto made = Players::Make({child}); made && children.Find(made->At(0).Name) < 0)
            children.list.push_back(made->At(0));
    }
    for (int place = 0; place < MaxChildren; ++place)
        for (int part = 0; part < 3; ++part)
            if (StoredText(file, KeyOf(place, part))) children.placesInFile = place + 1;
    return children;
}

void Children::Save(SettingsUpdate& save) const {
    save.Set(ChildrenKeys[0], static_cast<int16_t>(Count()));
    for (int place = 0; place < std::max(Count(), placesInFile); ++place) {
        const bool kept = place < Count();
        save.Set(KeyOf(place, 0), kept ? StoredName(At(place).Name) : QString());
        save.Set(KeyOf(place, 1), kept ? At(place).Colour : QString());
        save.Set(KeyOf(place, 2), kept ? At(place).Picture : QString());
    }
}

int Children::Find(const QString& name) const {
    for (int place = 0; place < Count(); ++place)
        if (At(place).Name.compare(name, Qt::CaseInsensitive) == 0) return place;
    return -1;
}

bool Children::Keep(const Player& child) {
    Player human = child;
    human.Computer.reset();
    const auto made = Players::Make({human});
    if (!made) return false;
    const Player& kept = made->At(0);
    if (const int place = Find(kept.Name); place >= 0) {
        list[static_cast<size_t>(place)] = kept;
        return true;
    }
    if (Count() >= MaxChildren) return false;
    list.push_back(kept);
    return true;
}
