#pragma once

#include "sets/archive.h"

#include <QString>
#include <QtPlugin>

#include <functional>

class QDialog;
class QWidget;

// The set editor as the game drives it.
class OwnSetEditor {
public:
    virtual ~OwnSetEditor() = default;
    // The editor's dialog, which the game opens and lets close.
    virtual QDialog* Dialog() = 0;
    // Tells saved the set's folder each time a set is saved.
    virtual void WhenSaved(std::function<void(const QString& folder)> saved) = 0;
};

// What the own-sets module does for the game: importing and exporting .twindle files and the set
// editor, which need libarchive, libsndfile, Qt SVG and Qt Multimedia. The game loads it at the
// first of these, so that none of those libraries is mapped at start-up. Import may be called on
// any thread.
class OwnSetsModule {
public:
    virtual ~OwnSetsModule() = default;
    virtual QString Export(const QString& folderPath, const QString& archivePath) = 0;
    virtual ImportResult Import(const QString& archivePath, const QString& root) = 0;
    // The editor for the set in folder under root (a new set when folder is empty), not yet shown.
    virtual OwnSetEditor* MakeEditor(const QString& root, const QString& folder, QWidget* parent) = 0;
};
// The version changes with any change to the two classes above or to ImportResult.
Q_DECLARE_INTERFACE(OwnSetsModule, "org.twindle.OwnSets/1")

// Where the module is looked for, in order: beside the program, where an install puts it (beside
// the sound module), and where the build made it. TWINDLE_SETS_MODULE, when set, names the only file tried.
QStringList SetsModuleCandidates(const QString& programFolder);

// Loads the module once for the whole process; later calls return the same. Null when it could be
// neither found nor loaded (or of another version), with the places looked at in the log. Never unloaded.
OwnSetsModule* LoadSetsModule();
