#include "ownsets/ownsetsroom.h"

#include "arena/roomhost.h"
#include "model/choices.h"
#include "model/rules.h"
#include "ownsets/folderdeck.h"
#include "services/settingkeys.h"
#include "sets/setfolder.h"
#include "sets/setsmodule.h"
#include "sets/setslog.h"

#include <QAction>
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
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

// The built-in set the game falls back to, as the status line names it.
QString ImageSetLabel(int16_t image) {
    const ChoiceRow* set = ImageSetChoice(image);
    return set ? QString::fromLatin1(set->Label) : QString();
}

// The folder of the own set in play at the last close; empty or missing for a built-in set.
constexpr SettingKey OwnSetKeys[] = {{"OwnSet", SettingType::Text, "", SettingsPart::OwnSet}};
constexpr const SettingKey& OwnSetKey = OwnSetKeys[0];
constexpr char Suffix[] = ".twindle";
constexpr GameLevel LevelItems[] = {GameLevel::One, GameLevel::Two, GameLevel::Three};

// The one .twindle file a drag carries, or empty.
QString DroppedSet(const QMimeData* data) {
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
    bool There = false;
    LoadedSet Loaded;
};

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
        return QMessageBox::question(arena, QStringLiteral("Remove Set"), question) == QMessageBox::Yes;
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
        {"Edit Set…", "mnuOwnEdit", [this] {
             if (chosenFolder.isEmpty())
                 arena->ShowNotice(QStringLiteral("Choose one of your own sets in Images > Own Sets first: Edit Set… edits the set in play."));
             else
                 emit EditSetAsked(chosenFolder);
         }},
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
        // No own set in play: the key is left out, or emptied where the file still names one.
        if (!chosenFolder.isEmpty()) save.Set(OwnSetKey, chosenFolder);
        else if (restoring && !restoringFolder.isEmpty()) save.Set(OwnSetKey, restoringFolder);
        else if (StoredText(Settings(arena->SettingsPath()), OwnSetKey)) save.Set(OwnSetKey, QString());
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
            return;
        }
    }
}

OwnSetsRoom::~OwnSetsRoom() {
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
    RunApart<std::vector<OwnSetEntry>>(this, [root = Root()] { return ::ListOwnSets(root); },
                                       [this](std::vector<OwnSetEntry> sets) {
                                           listing = false;
                                           if (listAgain) {
                                               listAgain = false;
                                               ListSets();
                                               return;
                                           }
                                           ShowList(sets);
                                           emit SetsListed();
                                       });
}

void OwnSetsRoom::ShowList(const std::vector<OwnSetEntry>& sets) {
    for (QAction* a : setItems) delete a;
    setItems.clear();
    for (const OwnSetEntry& entry : sets) {
        auto* a = new QAction(entry.Problem.isEmpty() ? entry.Name : entry.Name + QStringLiteral(" (damaged)"), mnuOwn);
        a->setObjectName(QStringLiteral("mnuOwnSet_") + entry.Folder);
        a->setData(entry.Folder);
        a->setCheckable(true);
        a->setChecked(entry.Folder == chosenFolder);
        mnuOwn->insertAction(sepCommands, a);
        const QString folder = entry.Folder;
        connect(a, &QAction::triggered, this, [this, a, folder] {
            a->setChecked(folder == chosenFolder); // the check follows the set in play alone
            ChooseSet(folder);
        });
        setItems.push_back(a);
    }
}

bool OwnSetsRoom::ChooseSet(const QString& folder) { return Play(folder, LoadOwnSet(QDir(Root()).filePath(folder))); }

bool OwnSetsRoom::Play(const QString& folder, const LoadedSet& loaded) {
    if (!loaded.Set) {
        qCInfo(lcSets) << "own set" << folder << "cannot be played:" << loaded.Error;
        arena->ShowNotice(QStringLiteral("This set cannot be played: %1").arg(loaded.Error));
        return false;
    }
    deck = std::make_shared<FolderDeck>(*loaded.Set, QDir(Root()).filePath(folder), arena);
    chosenFolder = folder;
    ShowChosen();
    arena->UseOwnDeck(deck);
    return true;
}

// The set in play is checked in the submenu; a level it cannot fill is not offered, and its menu
// item says how many more pairs it needs.
void OwnSetsRoom::ShowChosen() {
    for (QAction* a : setItems) a->setChecked(a->data().toString() == chosenFolder);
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
    deck.reset();
    ShowChosen();
}

QString OwnSetsRoom::ChosenName() const { return deck ? deck->Set().Name : chosenFolder; }

// The set kept at the last close is played again; one that has gone or is damaged leaves the
// built-in set, and the help pop-up says so.
void OwnSetsRoom::RestoreChoice() {
    const std::optional<QString> kept = StoredText(Settings(arena->SettingsPath()), OwnSetKey);
    if (!kept || kept->isEmpty()) return;
    const QString folder = *kept;
    if (folder.contains(QLatin1Char('/')) || folder.startsWith(QLatin1Char('.'))) {
        Restored(folder, false, {});
        return;
    }
    // Read and checked once, apart from the window: a set is played as it was found.
    restoring = true;
    restoringFolder = folder;
    RunApart<KeptSet>(
        this,
        [path = QDir(Root()).filePath(folder)] {
            KeptSet kept;
            kept.There = QFileInfo(path).isDir();
            if (kept.There) kept.Loaded = LoadOwnSet(path);
            return kept;
        },
        [this, folder](KeptSet kept) {
            restoring = false;
            // A set the player chose meanwhile stays in play.
            if (restoringFolder == folder && chosenFolder.isEmpty()) Restored(folder, kept.There, kept.Loaded);
            restoringFolder.clear();
            emit ChoiceRestored();
        });
}

void OwnSetsRoom::Restored(const QString& folder, bool there, const LoadedSet& loaded) {
    QString notice;
    if (!there) {
        notice = QStringLiteral("The own set \"%1\" is no longer there: the game plays the %2 set.")
                     .arg(folder, ImageSetLabel(arena->GameInPlay().Image));
    } else {
        if (loaded.Set) {
            Play(folder, loaded);
            return;
        }
        notice = QStringLiteral("The own set \"%1\" cannot be played: %2 The game plays the %3 set.")
                     .arg(folder, loaded.Error, ImageSetLabel(arena->GameInPlay().Image));
    }
    qCInfo(lcSets) << notice;
    arena->ShowNotice(notice);
}

void OwnSetsRoom::SetSaved(QString folder) {
    if (listed) ListSets();
    if (folder == chosenFolder) ChooseSet(folder);
    else ShowChosen();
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
    auto result = std::make_shared<ImportResult>();
    const QString root = Root();
    QDir().mkpath(root);
    worker = QThread::create([result, path, root, module] { *result = module->Import(path, root); });
    connect(worker, &QThread::finished, this, [this, result] {
        worker->deleteLater();
        worker = nullptr;
        if (progress) progress->deleteLater();
        if (!result->Error.isEmpty()) {
            arena->ShowNotice(QStringLiteral("The set could not be imported: %1").arg(result->Error));
        } else {
            if (listed) ListSets();
            ChooseSet(result->Folder);
        }
        emit ImportEnded(result->Folder, result->Error);
    });
    worker->start();
}

void OwnSetsRoom::mnuOwnExport_Click() {
    if (chosenFolder.isEmpty()) {
        arena->ShowNotice(QStringLiteral("Choose one of your own sets in Images > Own Sets first: Export Set… writes the set in play."));
        return;
    }
    const QString suggested = QDir(QDir::homePath()).filePath(chosenFolder + QLatin1String(Suffix));
    QString target = AskExportFile ? AskExportFile(suggested) : QString();
    if (target.isEmpty()) return;
    if (!target.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive)) target += QLatin1String(Suffix);
    OwnSetsModule* module = LoadSetsModule();
    const QString error = module ? module->Export(QDir(Root()).filePath(chosenFolder), target)
                                 : QStringLiteral("this installation of Twindle lacks its own-sets module");
    if (!error.isEmpty()) arena->ShowNotice(QStringLiteral("The set could not be exported: %1").arg(error));
}

void OwnSetsRoom::mnuOwnRemove_Click() {
    if (chosenFolder.isEmpty()) {
        arena->ShowNotice(QStringLiteral("Choose one of your own sets in Images > Own Sets first: Remove Set… removes the set in play."));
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
        QTimer::singleShot(0, this, [this, path] { ImportFile(path); });
        return true;
    }
    return false;
}
