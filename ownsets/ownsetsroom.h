#pragma once

#include "sets/setfolder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class RoomHost;
class FolderDeck;
class QAction;
class QMenu;
class QProgressDialog;

// The player's own sets in the window: the Own Sets submenu at the end of the Images menu, playing
// a set, the choice kept in the settings as OwnSet, and import (from the menu, a drop on the window
// or the program's argument), export and removal of sets. The school's sets, installed on the
// machine for every pupil, are listed there too under their own heading and kept as SchoolSet;
// they are played and exported as her own are, but never removed or changed: Edit Set… edits a
// copy of her own.
class OwnSetsRoom : public QObject {
    Q_OBJECT
public:
    explicit OwnSetsRoom(RoomHost* arena);
    ~OwnSetsRoom() override;

    // What the room asks the player, replaceable for tests: a .twindle file to import (empty: none),
    // a file to export the set to (empty: none), and a yes or no.
    std::function<QString()> AskImportFile;
    std::function<QString(const QString& suggested)> AskExportFile;
    std::function<bool(const QString& question)> Confirm;
    // Whether to make her own copy of a school set to edit.
    std::function<bool(const QString& question)> ConfirmCopy;
    // Whether to play a set just saved in the editor while another set is in play.
    std::function<bool(const QString& question)> ConfirmPlay;
    // What to do with an imported set named as one of hers already is.
    enum class SameName { Replace, KeepBoth, Cancel };
    std::function<SameName(const QString& question)> AskSameName;

    // Plays the installed set in that folder; a notice says why when it cannot be played.
    bool ChooseSet(const QString& folder);
    // Imports a .twindle file on a worker thread, with a progress bar over the window, and plays it.
    void ImportFile(const QString& path);
    // Imports the first .twindle file among the program's arguments, as the file manager opens one,
    // once the window is up.
    void ImportArguments(const QStringList& args);
    // The folder of the set in play; empty while a built-in set is.
    const QString& ChosenFolder() const { return chosenFolder; }
    // Whether the set in play is one of the school's.
    bool SchoolSetChosen() const { return !chosenFolder.isEmpty() && chosenPlace == SetPlace::School; }
    QMenu* OwnSetsMenu() const { return mnuOwn; }
    // Reads the installed sets' manifests into the submenu, as its first showing does: on a worker
    // thread, so that a slow or broken sets folder never holds the window; SetsListed follows.
    void ListSets();
    bool Listing() const { return listing; }
    // Whether the set kept at the last close is still being read, on a worker thread; ChoiceRestored follows.
    bool Restoring() const { return restoring; }
    bool Importing() const { return worker != nullptr; }
    // Whether a school set is being copied among her own sets for Edit Set…; EditSetAsked follows.
    bool Copying() const { return copying; }

    void mnuOwnEdit_Click();
    void mnuOwnImport_Click();
    void mnuOwnExport_Click();
    void mnuOwnRemove_Click();

signals:
    void MakeSetAsked();
    void EditSetAsked(QString folder);
    // An import is over: the new set's folder, or empty with the reason it was refused (no reason:
    // she cancelled it when asked about a set of the same name).
    void ImportEnded(QString folder, QString error);
    void SetsListed();
    void ChoiceRestored();

public slots:
    // A set was made or changed in the editor: the list is read again, and the set dealt again when
    // it is the one in play.
    void SetSaved(QString folder);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString Root() const;
    // Plays a set read from its folder, or gives the notice of why it cannot be played.
    bool Play(SetPlace place, const QString& folder, const QString& path, const LoadedSet& loaded);
    void ShowChosen();
    void RestoreChoice();
    void Restored(SetPlace place, const QString& folder, const QString& path, bool there, const LoadedSet& loaded);
    void ShowList(const std::vector<OwnSetEntry>& own, const std::vector<OwnSetEntry>& school);
    QAction* AddSetItem(const OwnSetEntry& entry, const QString& caption);
    void EditSchoolSet();
    bool SettleSameName(const QString& folder, const QString& name, const QStringList& same, const QStringList& taken);
    void LeftOwnSet();
    QString ChosenName() const;
    QString NoSetChosenNotice(const QString& command) const;

    RoomHost* arena;
    QMenu* mnuOwn = nullptr;
    QAction* sepCommands = nullptr;
    QAction* hdrSchool = nullptr; // the School sets heading, while there are any
    std::vector<QAction*> setItems;
    QString chosenFolder;
    SetPlace chosenPlace = SetPlace::Own;
    QString chosenPath; // the folder of the set in play
    bool listed = false;
    bool listing = false;
    bool listAgain = false;
    bool restoring = false;
    QString restoringFolder; // the folder being read at start, kept in the settings until it is in
    SetPlace restoringPlace = SetPlace::Own;
    bool copying = false;
    QStringList offeredForPlay; // the saved sets she was asked to play, asked once each
    std::shared_ptr<const FolderDeck> deck;
    QThread* worker = nullptr;
    QPointer<QProgressDialog> progress;
};
