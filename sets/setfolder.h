#pragma once

#include "model/ownset.h"
#include "sets/manifest.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The folder that holds one folder per own set: $XDG_DATA_HOME/twindle/sets.
QString OwnSetsRoot();

// Where an installed set lies: among the player's own, or among the school's, which are installed
// on the machine for every pupil and which the game reads but never changes.
enum class SetPlace { Own, School };

// One installed set as the menu lists it: only its manifest is read.
struct OwnSetEntry {
    QString Folder;  // the set's folder name under the root, kept in the settings
    QString Name;    // the set's name, or the folder's when its manifest is damaged
    QString Problem; // why the set cannot be played; empty when its manifest is good
    SetPlace Place = SetPlace::Own;
    QString Path;    // the set's folder
};

// Every set under root, by name; a damaged manifest lists its set with the reason.
std::vector<OwnSetEntry> ListOwnSets(const QString& root);

// The folders of the school's sets, most important first: twindle/sets in each of the desktop's
// data folders ($XDG_DATA_DIRS; /usr/local/share and /usr/share when it is unset). The player's own
// sets folder is never among them, even where the desktop's data folders name it.
QStringList SchoolSetsRoots();

// Every good set in the school's folders, by name, each set folder read as an own set is. A folder
// name is the first root's that holds it, so that a set in /usr/local/share stands in for the one
// of that name in /usr/share. A root that cannot be read and a damaged set are left out, each with
// a line in the log; a root that does not exist is no school's and goes unmentioned.
std::vector<OwnSetEntry> ListSchoolSets(const QStringList& roots);

// The folder of the school set kept under that folder name: the first root's that holds it, as
// ListSchoolSets lists it; empty when none does.
QString FindSchoolSet(const QStringList& roots, const QString& folder);

// The name a copy of a set takes among sets of the taken names: its own, or marked as a copy
// ("Animals (copy)", "Animals (copy 2)") where that would clash, shortened to fit a set's name.
QString CopyName(const QString& name, const QStringList& taken);

struct SetCopy {
    QString Folder; // the copy's folder under the root; empty when no copy was made
    QString Error;  // why, for the player
};

// Copies the set in fromPath, checked as it is read for play, into a new folder under root, whole
// or not at all: its manifest and the files of its cards, and nothing else of the folder. The copy
// is named by CopyName among the sets under root.
SetCopy CopySetInto(const QString& fromPath, const QString& root);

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

// Whether a file of that name is one a set's folder may hold: its manifest, a card's picture at a
// tile size or a card's sound. Such names are flat, so none can point outside the folder.
bool IsSetFileName(const QString& name);

// The manifest of the set in folderPath, read only as a regular file and never through a link.
ManifestRead ReadManifestFile(const QString& folderPath);

// Removes the set in root/folder without following a link: a set folder that is a link loses the
// link alone, and a real one the files its manifest names, then itself once nothing else is left.
// Empty when the set went whole; otherwise what was kept or could not go, for the player.
QString RemoveOwnSet(const QString& root, const QString& folder);

// Deletes the files the set names in folderPath, then the folder if that left it empty. Whether
// every named file went (one that was not there counts as gone).
bool RemoveSetFiles(const OwnSet& set, const QString& folderPath);

// Moves whatever oldFolder holds beyond the files its set names into newFolder, so that a save that
// replaces the set keeps a parent's own files. The names moved; on a clash with a file newFolder
// already holds nothing is moved and clash names it.
QStringList CarryOtherFiles(const OwnSet& old, const QString& oldFolder, const QString& newFolder, QString& clash);

// Removes what an import or save killed half-way left under root: the hidden staging folders of
// copies of the game that no longer run. Another copy's staging folder, locked while it works, stays.
void RemoveLeftoverStaging(const QString& root);

// The prefix of the staging folders an import unpacks into beside the sets.
inline constexpr char OwnStagingPrefix[] = ".staging-";

// A hidden folder beside the sets that an import or a save fills before it is put in place, named
// after this process (.staging-<pid>-XXXXXX) and locked for as long as this object lives, so that
// another copy of the game starting meanwhile leaves it alone. Removed at the end unless kept.
class StagingFolder {
public:
    explicit StagingFolder(const QString& root);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return !stagingPath.isEmpty(); }
    QString errorString() const { return errorText; }
    QString path() const { return stagingPath; }
    QString filePath(const QString& name) const { return stagingPath + QLatin1Char('/') + name; }
    void setAutoRemove(bool remove) { autoRemove = remove; }

private:
    QString stagingPath;
    QString errorText;
    int lockFd = -1;
    bool autoRemove = true;
};
