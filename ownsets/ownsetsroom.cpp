#include "ownsets/ownsetsroom.h"

#include "arena/roomhost.h"
#include "model/choices.h"
#include "model/rules.h"
#include "ownsets/folderdeck.h"
#include "services/settingkeys.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "sets/setsmodule.h"
#include "sets/setslog.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

// The folder of the own set or of the school set in play at the last close; both empty or missing
// for a built-in set. A school set has a key of its own, so that it never stands for an own set of
// the same folder name.
constexpr SettingKey OwnSetKeys[] = {{"OwnSet", SettingType::Text, "", SettingsPart::OwnSet},
                                     {"SchoolSet", SettingType::Text, "", SettingsPart::OwnSet}};
constexpr const SettingKey& OwnSetKey = OwnSetKeys[0];
constexpr const SettingKey& SchoolSetKey = OwnSetKeys[1];
constexpr char Suffix[] = ".twindle";
constexpr GameLevel LevelItems[] = {GameLevel::One, GameLevel::Two, GameLevel::Three};

// The one .twindle file a drag carries, or empty.
QString DroppedSet(const QMimeData* data) {
    // A drag of several files is refused whole, even when one of them is a set.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return path.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive) ? path : QString();
}

// Runs work on a thread of its own and hands its result to done on context's thread, if context
// still lives then. The thread ends itself; nothing waits for it, not even the end of the program.
template <typename Result, typename Work, typename Done>
void RunApart(QObject* context, Work work, Done done) {
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(thread, &QThread::finished, context, [result, done = std::move(done)] { done(std::move(*result)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

struct KeptSet {
    QString Path;
    bool There = false;
    LoadedSet Loaded;
};

struct ListedSets {
    std::vector<OwnSetEntry> Own, School;
};

// An import's outcome, with the sets of hers that have the imported set's name.
struct ImportedSet {
    ImportResult Result;
    QString Name;
    QStringList Same;  // folders of her sets of that name
    QStringList Taken; // every name but the imported set's own
};

struct CopiedSet {
    SetCopy Copy;
    LoadedSet Loaded;
};

// How the menu names a set: a school set says so, for the eye and for a screen reader alike.
QString SetCaption(const OwnSetEntry& entry) {
    if (entry.Place == SetPlace::School) return QStringLiteral("%1 (school set)").arg(entry.Name);
    return entry.Problem.isEmpty() ? entry.Name : entry.Name + QStringLiteral(" (damaged)");
}

} // namespace

OwnSetsRoom::OwnSetsRoom(RoomHost* a) : QObject(a), arena(a) {
    setObjectName(QStringLiteral("OwnSetsRoom"));
    AskImportFile = [this] {
        return QFileDialog::getOpenFileName(arena, QStringLiteral("Import Set"), QDir::homePath(),
                                            QStringLiteral("Twindle sets (*.twindle)"));
    };
    AskExportFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(arena, QStringLiteral("Export Set"), suggested,
                                            QStringLiteral("Twindle sets (*.twindle)"));
    };
    Confirm = [this](const QString& question) {
        // Removing deletes a parent's photos and voices: Enter keeps them.
        return QMessageBox::question(arena, QStringLiteral("Remove Set"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    ConfirmPlay = [this](const QString& question) {
        // Asked over the editor, which stays open.
        QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : arena;
        return QMessageBox::question(over, QStringLiteral("Save Set"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    ConfirmCopy = [this](const QString& question) {
        return QMessageBox::question(arena, QStringLiteral("Edit Set"), question) == QMessageBox::Yes;
    };

    AskSameName = [this](const QString& question) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Import Set"), question, QMessageBox::NoButton, arena);
        QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
        QPushButton* both = box.addButton(QStringLiteral("Keep Both"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(both);
        box.exec();
        if (box.clickedButton() == replace) return SameName::Replace;
        return box.clickedButton() == both ? SameName::KeepBoth : SameName::Cancel;
    };

    mnuOwn = arena->AddSubmenu(RoomHost::MenuPlace::ImageSets, QStringLiteral("Own Sets"));
    mnuOwn->setObjectName(QStringLiteral("mnuImgOwn"));
    sepCommands = mnuOwn->addSeparator();
    struct CommandRow {
        const char* Caption;
        const char* Name;
        std::function<void()> Action;
    };
    const CommandRow commands[] = {
        {"Make a Set…", "mnuOwnMake", [this] { emit MakeSetAsked(); }},
        {"Edit Set…", "mnuOwnEdit", [this] { mnuOwnEdit_Click(); }},
        {"Import Set…", "mnuOwnImport", [this] { mnuOwnImport_Click(); }},
        {"Export Set…", "mnuOwnExport", [this] { mnuOwnExport_Click(); }},
        {"Remove Set…", "mnuOwnRemove", [this] { mnuOwnRemove_Click(); }},
    };
    for (const CommandRow& row : commands) {
        QAction* a = mnuOwn->addAction(QString::fromUtf8(row.Caption));
        a->setObjectName(QString::fromLatin1(row.Name));
        connect(a, &QAction::triggered, this, row.Action);
    }

    // What an import killed half-way left behind goes once the first frame is drawn: no part of it.
    connect(arena, &RoomHost::FirstFrameShown, this, [this] {
        RunApart<bool>(this, [root = Root()] { RemoveLeftoverStaging(root); return true; }, [](bool) {});
    }, Qt::QueuedConnection);
    // The sets are listed when the player first opens the menus, so that start-up reads no manifest.
    connect(arena->MenuHolding(RoomHost::MenuPlace::ImageSets), &QMenu::aboutToShow, this, [this] { if (!listed) ListSets(); });
    connect(mnuOwn, &QMenu::aboutToShow, this, [this] { if (!listed) ListSets(); });
    connect(arena, &RoomHost::ChoiceChanged, this, [this](int16_t code) {
        if (code > 10 && code < 20 && !arena->OwnDeckInUse() && !chosenFolder.isEmpty()) LeftOwnSet();
        if (code > 10 && code < 20 && !arena->OwnDeckInUse()) restoringFolder.clear(); // the player chose meanwhile
    });
    arena->DeclareSettings(OwnSetKeys, this, [this](SettingsUpdate& save) {
        QString kept[2]; // the own set's folder, the school set's
        if (!chosenFolder.isEmpty()) kept[chosenPlace == SetPlace::School] = chosenFolder;
        else if (restoring && !restoringFolder.isEmpty()) kept[restoringPlace == SetPlace::School] = restoringFolder;
        // A key without a set of its place in play is left out, or emptied where the file still names one.
        std::optional<Settings> file;
        for (const int i : {0, 1}) {
            const SettingKey& key = OwnSetKeys[i];
            if (!kept[i].isEmpty()) {
                save.Set(key, kept[i]);
                continue;
            }
            if (!file) file.emplace(arena->SettingsPath());
            if (StoredText(*file, key)) save.Set(key, QString());
        }
    });

    arena->setAcceptDrops(true);
    arena->installEventFilter(this);
    RestoreChoice();

    ImportArguments(QCoreApplication::arguments().mid(1));
}

void OwnSetsRoom::ImportArguments(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive) && QFileInfo(arg).isFile()) {
            QTimer::singleShot(0, this, [this, arg] { ImportFile(arg); });
            // A second import would be turned away by ImportFile while the first is running, so
            // the search ends at the first match.
            return;
        }
    }
}

OwnSetsRoom::~OwnSetsRoom() {
    // A worker still set here means its finished handler has not run, and it cannot run once the
    // room is gone. So the import is waited for, however long it takes, and the thread is deleted
    // here instead of in the handler.
    if (worker) {
        worker->wait();
        delete worker;
    }
}

QString OwnSetsRoom::Root() const { return OwnSetsRoot(); }

// Only each set's manifest is read for the list; a set's cards are read when it is chosen.
void OwnSetsRoom::ListSets() {
    listed = true;
    if (listing) {
        listAgain = true; // the sets changed while they were read: read once more after
        return;
    }
    listing = true;
    RunApart<ListedSets>(this, [root = Root()] { return ListedSets{::ListOwnSets(root), ListSchoolSets(SchoolSetsRoots())}; },
                         [this](ListedSets sets) {
                             listing = false;
                             if (listAgain) {
                                 listAgain = false;
                                 ListSets();
                                 return;
                             }
                             ShowList(sets.Own, sets.School);
                             emit SetsListed();
                         });
}

// Her own sets first, then the school's under their heading, each part by name.
void OwnSetsRoom::ShowList(const std::vector<OwnSetEntry>& own, const std::vector<OwnSetEntry>& school) {
    for (QAction* a : setItems) delete a;
    setItems.clear();
    delete hdrSchool;
    hdrSchool = nullptr;
    for (const OwnSetEntry& entry : own) setItems.push_back(AddSetItem(entry, SetCaption(entry)));
    if (school.empty()) return;
    hdrSchool = mnuOwn->insertSection(sepCommands, QStringLiteral("School sets"));
    hdrSchool->setObjectName(QStringLiteral("mnuOwnSchoolSets"));
    for (const OwnSetEntry& entry : school) setItems.push_back(AddSetItem(entry, SetCaption(entry)));
}

QAction* OwnSetsRoom::AddSetItem(const OwnSetEntry& entry, const QString& caption) {
    const bool isSchool = entry.Place == SetPlace::School;
    auto* a = new QAction(caption, mnuOwn);
    a->setObjectName((isSchool ? QStringLiteral("mnuSchoolSet_") : QStringLiteral("mnuOwnSet_")) + entry.Folder);
    a->setData(entry.Folder);
    a->setProperty("twindleSchool", isSchool);
    a->setCheckable(true);
    mnuOwn->insertAction(sepCommands, a);
    connect(a, &QAction::triggered, this, [this, a, isSchool, folder = entry.Folder, path = entry.Path] {
        ShowChosen(); // the check follows the set in play alone
        if (isSchool) Play(SetPlace::School, folder, path, LoadOwnSet(path));
        else ChooseSet(folder);
    });
    a->setChecked(entry.Folder == chosenFolder && entry.Place == chosenPlace);
    return a;
}

bool OwnSetsRoom::ChooseSet(const QString& folder) {
    const QString path = QDir(Root()).filePath(folder);
    return Play(SetPlace::Own, folder, path, LoadOwnSet(path));
}

bool OwnSetsRoom::Play(SetPlace place, const QString& folder, const QString& path, const LoadedSet& loaded) {
    if (!loaded.Set) {
        qCInfo(lcSets) << "set" << path << "cannot be played:" << loaded.Error;
        arena->ShowNotice(QStringLiteral("This set cannot be played: %1").arg(loaded.Error));
        return false;
    }
    deck = std::make_shared<FolderDeck>(*loaded.Set, path, arena, place);
    chosenFolder = folder;
    chosenPlace = place;
    chosenPath = path;
    ShowChosen();
    arena->UseOwnDeck(deck);
    return true;
}

// The set in play is checked in the submenu; a level it cannot fill is not offered, and its menu
// item says how many more pairs it needs.
void OwnSetsRoom::ShowChosen() {
    for (QAction* a : setItems)
        a->setChecked(a->data().toString() == chosenFolder && a->property("twindleSchool").toBool() == (chosenPlace == SetPlace::School));
    for (const GameLevel level : LevelItems) {
        QAction* item = arena->LevelItem(level);
        if (!item) continue;
        if (!item->property("twindleCaption").isValid()) item->setProperty("twindleCaption", item->text());
        const QString caption = item->property("twindleCaption").toString();
        const int32_t needed = deck && !chosenFolder.isEmpty() ? OwnPairsStillNeeded(deck->Set(), Code(level)) : 0;
        item->setEnabled(needed == 0);
        item->setText(needed == 0 ? caption
                                  : QStringLiteral("%1 (%2 more %3 needed)")
                                        .arg(caption)
                                        .arg(needed)
                                        .arg(needed == 1 ? QStringLiteral("pair") : QStringLiteral("pairs")));
    }
}

void OwnSetsRoom::LeftOwnSet() {
    chosenFolder.clear();
    chosenPath.clear();
    chosenPlace = SetPlace::Own;
    deck.reset();
    ShowChosen();
}

// What a command on the set in play says while none is: with no set at all, how to make one.
QString OwnSetsRoom::NoSetChosenNotice(const QString& command) const {
    if (listed && !listing && setItems.empty())
        return QStringLiteral("You have no sets of your own yet: make one with Images > Own Sets > Make a Set…, "
                              "or bring one in with Import Set….");
    return QStringLiteral("Choose one of your own sets in Images > Own Sets first: %1").arg(command);
}

QString OwnSetsRoom::ChosenName() const { return deck ? deck->Set().Name : chosenFolder; }

// The set kept at the last close is played again; one that has gone or is damaged leaves the
// built-in set, and the help pop-up says so.
void OwnSetsRoom::RestoreChoice() {
    const Settings file(arena->SettingsPath());
    SetPlace place = SetPlace::Own;
    std::optional<QString> kept = StoredText(file, OwnSetKey);
    if (!kept) {
        kept = StoredText(file, SchoolSetKey);
        place = SetPlace::School;
    }
    if (!kept) return;
    const QString folder = *kept;
    if (folder.contains(QLatin1Char('/')) || folder.startsWith(QLatin1Char('.'))) {
        Restored(place, folder, {}, false, {});
        return;
    }
    // Read and checked once, apart from the window: a set is played as it was found.
    restoring = true;
    restoringFolder = folder;
    restoringPlace = place;
    RunApart<KeptSet>(
        this,
        [place, folder, root = Root()] {
            KeptSet kept;
            kept.Path = place == SetPlace::School ? FindSchoolSet(SchoolSetsRoots(), folder) : QDir(root).filePath(folder);
            kept.There = !kept.Path.isEmpty() && QFileInfo(kept.Path).isDir();
            if (kept.There) kept.Loaded = LoadOwnSet(kept.Path);
            return kept;
        },
        [this, place, folder](KeptSet kept) {
            restoring = false;
            // A set the player chose meanwhile stays in play.
            if (restoringFolder == folder && restoringPlace == place && chosenFolder.isEmpty())
                Restored(place, folder, kept.Path, kept.There, kept.Loaded);
            restoringFolder.clear();
            emit ChoiceRestored();
        });
}

void OwnSetsRoom::Restored(SetPlace place, const QString& folder, const QString& path, bool there, const LoadedSet& loaded) {
    if (there && loaded.Set) {
        Play(place, folder, path, loaded);
        return;
    }
    const QString notice = SetLostNotice(place, folder, there ? loaded.Error : QString(), arena->GameInPlay().Image);
    qCInfo(lcSets) << notice;
    arena->ShowNotice(notice);
}

void OwnSetsRoom::SetSaved(QString folder) {
    if (listed) ListSets();
    if (folder == chosenFolder && chosenPlace == SetPlace::Own) {
        ChooseSet(folder);
        return;
    }
    ShowChosen();
    // A set made or changed while the game plays another is offered for play, once.
    if (offeredForPlay.contains(folder) || !ConfirmPlay) return;
    offeredForPlay << folder;
    const QString path = QDir(Root()).filePath(folder);
    const ManifestRead read = ReadManifestFile(path);
    const QString name = read.Set ? read.Set->Name : folder;
    if (ConfirmPlay(QStringLiteral("\"%1\" is saved. Play it now?").arg(name))) ChooseSet(folder);
}

void OwnSetsRoom::mnuOwnEdit_Click() {
    if (chosenFolder.isEmpty())
        arena->ShowNotice(NoSetChosenNotice(QStringLiteral("Edit Set… edits the set in play.")));
    else if (chosenPlace == SetPlace::School)
        EditSchoolSet();
    else
        emit EditSetAsked(chosenFolder);
}

// A school set is never changed in place: she edits a copy among her own sets, which is played
// from then on in its stead.
void OwnSetsRoom::EditSchoolSet() {
    if (copying) return;
    const QString question =
        QStringLiteral("\"%1\" is a school set: it is the same for every pupil on this computer, and only the school can change it. "
                       "Make a copy of your own to edit?")
            .arg(ChosenName());
    if (!ConfirmCopy || !ConfirmCopy(question)) return;
    copying = true;
    RunApart<CopiedSet>(
        this,
        [from = chosenPath, root = Root()] {
            CopiedSet copied{CopySetInto(from, root), {}};
            if (!copied.Copy.Folder.isEmpty()) copied.Loaded = LoadOwnSet(QDir(root).filePath(copied.Copy.Folder));
            return copied;
        },
        [this](CopiedSet copied) {
            copying = false;
            if (copied.Copy.Folder.isEmpty()) {
                qCInfo(lcSets) << "a school set could not be copied:" << copied.Copy.Error;
                arena->ShowNotice(QStringLiteral("Your own copy of the set could not be made: %1").arg(copied.Copy.Error));
                return;
            }
            if (listed) ListSets();
            const QString folder = copied.Copy.Folder;
            if (Play(SetPlace::Own, folder, QDir(Root()).filePath(folder), copied.Loaded)) emit EditSetAsked(folder);
        });
}

void OwnSetsRoom::mnuOwnImport_Click() {
    const QString path = AskImportFile ? AskImportFile() : QString();
    if (!path.isEmpty()) ImportFile(path);
}

void OwnSetsRoom::ImportFile(const QString& path) {
    if (worker) {
        arena->ShowNotice(QStringLiteral("Another set is being imported: try again when it is in."));
        return;
    }
    // The importer is in the own-sets module, loaded here on the window's thread at the first import.
    OwnSetsModule* module = LoadSetsModule();
    if (!module) {
        const QString error = QStringLiteral("this installation of Twindle lacks its own-sets module");
        arena->ShowNotice(QStringLiteral("The set could not be imported: %1").arg(error));
        emit ImportEnded({}, error);
        return;
    }
    progress = new QProgressDialog(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()), QString(), 0, 0, arena);
    progress->setObjectName(QStringLiteral("dlgImportProgress"));
    progress->setWindowTitle(QStringLiteral("Import Set"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(300);
    auto imported = std::make_shared<ImportedSet>();
    const QString root = Root();
    QDir().mkpath(root);
    worker = QThread::create([imported, path, root, module] {
        imported->Result = module->Import(path, root);
        if (imported->Result.Folder.isEmpty()) return;
        const std::vector<OwnSetEntry> sets = ::ListOwnSets(root);
        for (const OwnSetEntry& entry : sets)
            if (entry.Folder == imported->Result.Folder) imported->Name = entry.Name;
        for (const OwnSetEntry& entry : sets) {
            if (entry.Folder == imported->Result.Folder) continue;
            imported->Taken << entry.Name;
            if (entry.Problem.isEmpty() && entry.Name.compare(imported->Name, Qt::CaseInsensitive) == 0) imported->Same << entry.Folder;
        }
    });
    connect(worker, &QThread::finished, this, [this, imported] {
        worker->deleteLater();
        worker = nullptr;
        if (progress) progress->deleteLater();
        ImportResult& result = imported->Result;
        if (!result.Error.isEmpty()) {
            arena->ShowNotice(QStringLiteral("The set could not be imported: %1").arg(result.Error));
        } else if (!imported->Same.isEmpty() && !SettleSameName(result.Folder, imported->Name, imported->Same, imported->Taken)) {
            result.Folder.clear();
        } else {
            if (listed) ListSets();
            ChooseSet(result.Folder);
        }
        emit ImportEnded(result.Folder, result.Error);
    });
    worker->start();
}

// A set is never listed twice under one name: the one she has goes, the new one is renamed as a
// copy, or the import is undone. False when nothing was imported after all.
bool OwnSetsRoom::SettleSameName(const QString& folder, const QString& name, const QStringList& same, const QStringList& taken) {
    const QString copyName = CopyName(name, taken);
    const QString question =
        QStringLiteral("You have a set named \"%1\" already. Replace it with the imported set, keep both (the imported one "
                       "named \"%2\"), or cancel the import?")
            .arg(name, copyName);
    const SameName answer = AskSameName ? AskSameName(question) : SameName::Cancel;
    const QString path = QDir(Root()).filePath(folder);
    if (answer == SameName::Cancel) {
        RemoveOwnSet(Root(), folder);
        return false;
    }
    if (answer == SameName::Replace) {
        for (const QString& old : same) {
            if (old == chosenFolder && chosenPlace == SetPlace::Own) LeftOwnSet();
            if (const QString kept = RemoveOwnSet(Root(), old); !kept.isEmpty()) arena->ShowNotice(kept);
        }
        return true;
    }
    ManifestRead read = ReadManifestFile(path);
    if (read.Set) {
        read.Set->Name = copyName;
        QSaveFile out(QDir(path).filePath(QString::fromLatin1(OwnManifestFile)));
        if (out.open(QIODevice::WriteOnly) && out.write(WriteManifest(*read.Set)) >= 0 && out.commit()) return true;
        read.Error = out.errorString();
    }
    arena->ShowNotice(QStringLiteral("The imported set could not be named \"%1\": %2").arg(copyName, read.Error));
    RemoveOwnSet(Root(), folder);
    return false;
}

void OwnSetsRoom::mnuOwnExport_Click() {
    if (chosenFolder.isEmpty()) {
        arena->ShowNotice(NoSetChosenNotice(QStringLiteral("Export Set… writes the set in play.")));
        return;
    }
    const QString suggested = QDir(QDir::homePath()).filePath(chosenFolder + QLatin1String(Suffix));
    const QString from = chosenPath;
    QString target = AskExportFile ? AskExportFile(suggested) : QString();
    if (target.isEmpty()) return;
    if (!target.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive)) target += QLatin1String(Suffix);
    OwnSetsModule* module = LoadSetsModule();
    const QString error = module ? module->Export(from, target)
                                 : QStringLiteral("this installation of Twindle lacks its own-sets module");
    if (!error.isEmpty()) arena->ShowNotice(QStringLiteral("The set could not be exported: %1").arg(error));
    else arena->ShowNotice(QStringLiteral("The set \"%1\" was exported to %2.").arg(ChosenName(), QDir::toNativeSeparators(target)));
}

void OwnSetsRoom::mnuOwnRemove_Click() {
    if (chosenFolder.isEmpty()) {
        arena->ShowNotice(NoSetChosenNotice(QStringLiteral("Remove Set… removes the set in play.")));
        return;
    }
    if (chosenPlace == SetPlace::School) {
        arena->ShowNotice(QStringLiteral("\"%1\" is a school set: it is installed on this computer for every pupil, and only the "
                                         "school can remove it. It stays in Images > Own Sets under School sets.")
                              .arg(ChosenName()));
        return;
    }
    const QFileInfo folderInfo(QDir(Root()).filePath(chosenFolder));
    const QString question =
        folderInfo.isSymLink()
            ? QStringLiteral("Remove the set \"%1\" from the game? Its folder is a link to %2: only the link goes, the files there stay.")
                  .arg(ChosenName(), folderInfo.symLinkTarget())
            : QStringLiteral("Remove the set \"%1\"? Its pictures, words and sounds are deleted from this computer.").arg(ChosenName());
    if (!Confirm || !Confirm(question)) return;
    const QString folder = chosenFolder;
    LeftOwnSet();
    arena->UseOwnDeck(nullptr);
    if (const QString kept = RemoveOwnSet(Root(), folder); !kept.isEmpty()) arena->ShowNotice(kept);
    if (listed) ListSets();
}

// A .twindle file dropped on the window is imported.
bool OwnSetsRoom::eventFilter(QObject* watched, QEvent* e) {
    if (watched != arena) return false;
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
        // Qt's enter and move events derive from QDropEvent, so one cast serves both and the drop.
        auto* d = static_cast<QDropEvent*>(e);
        if (DroppedSet(d->mimeData()).isEmpty()) return false;
        d->acceptProposedAction();
        return true;
    }
    if (e->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        const QString path = DroppedSet(d->mimeData());
        if (path.isEmpty()) return false;
        d->acceptProposedAction();
        // Put off to the event loop so that the drop is answered first; the program the file was
        // dragged from need not wait for the import to start.
        QTimer::singleShot(0, this, [this, path] { ImportFile(path); });
        return true;
    }
    return false;
}
