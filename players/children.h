#pragma once

#include "model/players.h"
#include "services/settingkeys.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The children who share this computer, each a name and a token as the Players dialog gives
// them: kept in the settings file after every other key ("Children" holds how many there are,
// "Child1Name", "Child1Colour" and "Child1Picture" each child's part, from 1 up), never anywhere
// else. A name is stored as the players' names are.
class Children {
public:
    static constexpr int MaxChildren = 6;

    // Every key of the list, in the order of the file.
    static std::span<const SettingKey> Keys();
    // The list kept in the file: a child whose keys are missing or damaged is left out.
    static Children Read(const Settings& file);
    // The values of a save: the count and each child's keys; the places no child takes are emptied
    // where the file held them, and otherwise left out.
    void Save(SettingsUpdate& save) const;

    int Count() const { return static_cast<int>(list.size()); }
    const Player& At(int place) const { return list.at(static_cast<size_t>(place)); }
    const std::vector<Player>& List() const { return list; }
    // The place of the child of that name, as names compare at the table (case aside), or -1.
    int Find(const QString& name) const;
    // Adds a child, or gives one of the same name the new token; false when the name is empty or
    // the list is full. The computer is never one of the children.
    bool Keep(const Player& child);

private:
    std::vector<Player> list;
    int placesInFile = 0; // the places up to the last one the file held a key of

};
