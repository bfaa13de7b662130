#pragma once

#include "sets/archive.h"

#include <QString>

class QDialog;
class QWidget;

// What the own-sets module does for the game: importing and exporting .twindle files and the set
// editor, which need libarchive, libsndfile, Qt SVG and Qt Multimedia. The game loads it at the
// first of these, so that none of those libraries is mapped at start-up.
struct SetsModuleFunctions {
    QString (*Export)(const QString& folderPath, const QString& archivePath);
    ImportResult (*Import)(const QString& archivePath, const QString& root);
    // The editor for the set in folder under root (a new set when folder is empty), not yet shown;
    // it emits Saved(QString folder) when a set is saved.
    QDialog* (*MakeEditor)(const QString& root, const QString& folder, QWidget* parent);
};

using SetsModuleEntry = const SetsModuleFunctions* (*)();
inline constexpr char SetsModuleEntryName[] = "TwindleSetsModule";

// Where the module is looked for, in order: beside the program, where an install puts it (beside
// the sound module), and where the build made it. TWINDLE_SETS_MODULE, when set, names the only file tried.
QStringList SetsModuleCandidates(const QString& programFolder);

// Loads the module once for the whole process; later calls return the same. Null when it could be
// neither found nor loaded, with the places looked at in the log. Never unloaded.
const SetsModuleFunctions* LoadSetsModule();
