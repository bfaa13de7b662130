#pragma once

#include "model/ownset.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The folder that holds one folder per own set: $XDG_DATA_HOME/twindle/sets.
QString OwnSetsRoot();

// One installed set as the menu lists it: only its manifest is read.
struct OwnSetEntry {
    QString Folder;  // the set's folder name under the root, kept in the settings
    QString Name;    // the set's name, or the folder's when its manifest is damaged
    QString Problem; // why the set cannot be played; empty when its manifest is good
};

// Every set under root, by name; a damaged manifest lists its set with the reason.
std::vector<OwnSetEntry> ListOwnSets(const QString& root);

struct LoadedSet {
    std::optional<OwnSet> Set;
    QString Error; // why the set cannot be played, naming the card; empty when Set holds it
};

// A set with its manifest and every card's files checked, ready to deal.
LoadedSet LoadOwnSet(const QString& folderPath);

// The files a set's folder holds for its cards and icon, manifest first, then by name.
QStringList OwnSetFiles(const OwnSet& set);

// Checks every file a set names in folderPath; the first problem, naming the file, or empty.
QString CheckOwnSetFiles(const OwnSet& set, const QString& folderPath);

// A folder name under root for a set of that name, lower-case and not yet taken.
QString FreeSetFolder(const QString& root, const QString& setName);

// Removes what an import or save killed half-way left under root (its hidden staging folders).
void RemoveLeftoverStaging(const QString& root);

// The prefix of the staging folders an import unpacks into beside the sets.
inline constexpr char OwnStagingPrefix[] = ".staging-";
