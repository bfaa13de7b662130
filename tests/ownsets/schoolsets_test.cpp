// The school's sets in the real window: installed in the desktop's data folders (a temporary
// XDG_DATA_DIRS), listed under their own heading beside the pupil's own sets, played, never removed
// or saved over, copied among her own sets by Edit Set…, kept apart from her own set of the same
// name, and left out when their folder or their manifest cannot be read.
#include "tests/common/arena_harness.h"

#include "ownsets/ownsetsroom.h"
#include "seteditor/seteditor.h"
#include "sets/cards.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "tests/sets/setfiles.h"

#include <QAccessible>
#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>

#include <cstring>
#include <map>
#include <mutex>

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// Every file under path with its bytes: a folder to compare before and after.
std::map<QString, QByteArray> FilesOf(const QString& path) {
    std::map<QString, QByteArray> files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(path).relativeFilePath(file)] = ReadFile(file);
    }
    return files;
}

// The lines the game logs about sets, kept while a test listens.
std::mutex LogLock;
QStringList SetsLog;
void KeepSetsLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (!context.category || std::strcmp(context.category, "twindle.sets") != 0) return;
    const std::lock_guard<std::mutex> lock(LogLock);
    SetsLog << text;
}

class SchoolSets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.isValid() && System.isValid() && Sources.isValid());
        qputenv("XDG_DATA_HOME", Home.path().toUtf8());
        // Two data folders of the desktop, as a machine has /usr/local/share and /usr/share.
        Local = System.filePath(QStringLiteral("local"));
        Shared = System.filePath(QStringLiteral("share"));
        qputenv("XDG_DATA_DIRS", (Local + QLatin1Char(':') + Shared).toUtf8());
        School = Shared + QStringLiteral("/twindle/sets");
        Own = OwnSetsRoot();
        QDir().mkpath(School);
        QDir().mkpath(Own);
    }
    void TearDown() override {
        h.Arena.reset();
        qunsetenv("XDG_DATA_DIRS");
        qunsetenv("XDG_DATA_HOME");
    }

    // A set of pictures in one colour, words and one sound in root/folder, as the editor leaves one.
    OwnSet MakeSet(const QString& root, const QString& folder, const QString& name, int hue, int pictures = 4, int words = 1) {
        const QString dir = QDir(root).filePath(folder);
        QDir().mkpath(dir);
        OwnSet set;
        set.Name = name;
        for (int i = 0; i < pictures; ++i) {
            const QString source = QDir(Sources.path()).filePath(QStringLiteral("%1-%2.png").arg(hue).arg(i));
            QImage img(300, 200, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((hue + i * 10) % 360, 200, 220));
            img.save(source);
            const QString stem = QStringLiteral("photo-%1").arg(i);
            EXPECT_EQ(PreparePicture(source, dir, stem), QString());
            set.Pairs.push_back({{OwnCard{OwnCardKind::Picture, stem, QStringLiteral("photo %1").arg(i)}}, {}});
        }
        for (int i = 0; i < words; ++i) {
            const QString word = QStringLiteral("word%1").arg(i);
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}}, {}});
        }
        const QString tone = QDir(Sources.path()).filePath(QStringLiteral("tone.wav"));
        WriteTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1, 0.2);
        EXPECT_EQ(PrepareSound(tone, dir, QStringLiteral("moo")), QString());
        set.Pairs.push_back({{OwnCard{OwnCardKind::Sound, QStringLiteral("moo"), QStringLiteral("moo")}}, {}});
        EXPECT_EQ(CheckOwnSet(set), QString());
        WriteFile(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)), WriteManifest(set));
        return set;
    }

    OwnSetsRoom* Room() const { return h.A().findChild<OwnSetsRoom*>(); }
    void OpenAndRestore() {
        h.Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Room()->Restoring(); }, 5000)) << "the kept set is still being read";
    }
    // The submenu's entries as the player sees them on opening the menu.
    QList<QAction*> Listed() const {
        emit h.A().Menu(10)->aboutToShow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Room()->Listing(); }, 5000)) << "the sets are still being read";
        return Room()->OwnSetsMenu()->actions();
    }
    QAction* Item(const char* prefix, const QString& folder) const {
        Listed();
        return Room()->OwnSetsMenu()->findChild<QAction*>(QString::fromLatin1(prefix) + folder);
    }
    QAction* SchoolItem(const QString& folder) const { return Item("mnuSchoolSet_", folder); }
    QAction* OwnItem(const QString& folder) const { return Item("mnuOwnSet_", folder); }
    QAction* Command(const char* name) const { return Room()->OwnSetsMenu()->findChild<QAction*>(QString::fromLatin1(name)); }
    QString Notice() const {
        const frmHelp* p = h.A().HelpWindow();
        return p && !p->Unloading() && p->isVisible() ? p->Label()->Caption() : QString();
    }
    // The picture card first dealt, as the board shows it face up, and the file it came from.
    std::pair<QImage, QString> FirstPictureShown(const OwnSet& set) {
        for (int i = 0; i < h.TileCount(); ++i) {
            const std::optional<OwnTile> own = OwnTileOf(h.A().ThisGame.Tiles.Item(i + 1)->PictureName);
            if (!own) continue;
            const OwnCard& card = set.Pairs[static_cast<size_t>(own->Pair)].Cards[static_cast<size_t>(own->Card)];
            if (card.Kind != OwnCardKind::Picture) continue;
            h.ClickTile(i);
            const QImage shown = h.Tile(i)->Picture().convertToFormat(QImage::Format_RGB32);
            h.A().mnuGameNew_Click();
            return {shown, PictureFileName(card.Text, 72)};
        }
        return {};
    }
    static QString AccessibleName(QMenu* menu, QAction* item) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; view && i < view->childCount(); ++i)
            if (view->child(i)->object() == item) return view->child(i)->text(QAccessible::Name);
        return QStringLiteral("<not in the menu>");
    }

    QTemporaryDir Home, System, Sources;
    QString Local, Shared, School, Own;
    ArenaHarness h;
};

TEST_F(SchoolSets, ASchoolSetIsListedUnderItsHeadingAndPlayedWithItsCards) {
    const OwnSet farm = MakeSet(School, QStringLiteral("farm"), QStringLiteral("Farm Animals"), 120);
    MakeSet(Own, QStringLiteral("family"), QStringLiteral("Our Family"), 0);
    h.Open();
    h.A().ThisGame.Speed = 7;

    const QList<QAction*> menu = Listed();
    QAction* heading = Room()->OwnSetsMenu()->findChild<QAction*>(QStringLiteral("mnuOwnSchoolSets"));
    ASSERT_NE(heading, nullptr) << "no School sets heading in Images > Own Sets";
    EXPECT_TRUE(heading->isSeparator()) << "the heading is no set the player can choose";
    EXPECT_EQ(heading->text(), QStringLiteral("School sets"));
    QAction* item = SchoolItem(QStringLiteral("farm"));
    ASSERT_NE(item, nullptr) << "the school's set is not listed";
    ASSERT_NE(OwnItem(QStringLiteral("family")), nullptr) << "her own set is not listed";
    EXPECT_EQ(item->text(), QStringLiteral("Farm Animals (school set)"));
    EXPECT_LT(menu.indexOf(OwnItem(QStringLiteral("family"))), menu.indexOf(heading)) << "her own sets come first";
    EXPECT_LT(menu.indexOf(heading), menu.indexOf(item)) << "the school's set is under its heading";
    EXPECT_LT(menu.indexOf(item), menu.indexOf(Command("mnuOwnMake"))) << "the sets come before the commands";
    EXPECT_EQ(AccessibleName(Room()->OwnSetsMenu(), heading), QStringLiteral("School sets"));
    EXPECT_EQ(AccessibleName(Room()->OwnSetsMenu(), item), QStringLiteral("Farm Animals (school set)"))
        << "a screen reader hears that the set is the school's";

    item->trigger();
    ASSERT_NE(h.A().OwnDeckInUse(), nullptr) << "the school's set is not played";
    EXPECT_EQ(h.A().OwnDeckInUse()->Set(), farm);
    EXPECT_EQ(h.A().windowTitle(), QStringLiteral("Twindle - Farm Animals"));
    EXPECT_TRUE(SchoolItem(QStringLiteral("farm"))->isChecked());
    EXPECT_FALSE(OwnItem(QStringLiteral("family"))->isChecked());
    const auto [shown, file] = FirstPictureShown(farm);
    ASSERT_FALSE(shown.isNull()) << "no picture card was dealt";
    EXPECT_EQ(shown, QImage(QDir(School + QStringLiteral("/farm")).filePath(file)).convertToFormat(QImage::Format_RGB32))
        << "the tile shows the school's picture";
    QSignalSpy ended(&h.A(), &frmArena::GameEnded);
    h.PlayToTheEnd();
    EXPECT_EQ(ended.size(), 1) << "a whole game of the school's set";

    // She may take it home as a file, as she does her own.
    const QString exported = QDir(Sources.path()).filePath(QStringLiteral("farm.twindle"));
    Room()->AskExportFile = [&](const QString&) { return exported; };
    Command("mnuOwnExport")->trigger();
    EXPECT_TRUE(QFileInfo(exported).isFile()) << "the school's set was not exported";
}

TEST_F(SchoolSets, ASchoolSetIsNeverRemovedNorSavedOverAndEditMakesHerOwnCopy) {
    MakeSet(School, QStringLiteral("farm"), QStringLiteral("Farm Animals"), 120);
    const auto school = FilesOf(School);
    h.Open();
    bool removalAsked = false;
    Room()->Confirm = [&](const QString&) { return removalAsked = true; };
    ASSERT_NE(SchoolItem(QStringLiteral("farm")), nullptr) << "the school's set is not listed";
    SchoolItem(QStringLiteral("farm"))->trigger();
    ASSERT_NE(h.A().OwnDeckInUse(), nullptr);

    Command("mnuOwnRemove")->trigger();
    EXPECT_FALSE(removalAsked) << "a school set is offered for removal";
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("\"Farm Animals\" is a school set"))) << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(QStringLiteral("only the school can remove it"))) << Notice().toStdString();
    EXPECT_EQ(FilesOf(School), school) << "Remove Set… changed the school's folder";
    EXPECT_NE(h.A().OwnDeckInUse(), nullptr) << "the school's set stays in play";
    h.A().activateWindow();

    // Edit asks first, and nothing is copied when she says no.
    QString asked;
    bool answer = false;
    Room()->ConfirmCopy = [&](const QString& q) {
        asked = q;
        return answer;
    };
    Command("mnuOwnEdit")->trigger();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("\"Farm Animals\" is a school set"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Make a copy of your own to edit?"))) << asked.toStdString();
    EXPECT_TRUE(QDir(Own).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "a copy was made though she said no";

    answer = true;
    Command("mnuOwnEdit")->trigger();
    SetEditor* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = h.A().findChild<SetEditor*>()) != nullptr; }, 10000)) << "no editor opened";
    ASSERT_TRUE(QFileInfo(QDir(Own).filePath(QStringLiteral("farm-animals/manifest.json"))).isFile()) << "no copy among her own sets";
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Set: Farm Animals"));
    EXPECT_FALSE(Room()->SchoolSetChosen()) << "her copy is played in the school set's stead";
    ASSERT_NE(OwnItem(QStringLiteral("farm-animals")), nullptr) << "her copy is not listed";
    EXPECT_TRUE(OwnItem(QStringLiteral("farm-animals"))->isChecked());
    EXPECT_FALSE(SchoolItem(QStringLiteral("farm"))->isChecked());
    const auto copy = FilesOf(QDir(Own).filePath(QStringLiteral("farm-animals")));
    auto cards = school;
    cards.erase(QStringLiteral("farm/manifest.json"));
    for (const auto& [name, bytes] : cards)
        EXPECT_EQ(copy.at(name.mid(5)), bytes) << name.toStdString() << " was not copied as it is";

    editor->setNameEdit->setText(QStringLiteral("My Farm"));
    editor->wordEdit->setText(QStringLiteral("tractor"));
    editor->AddWord();
    ASSERT_TRUE(editor->SaveSet());
    EXPECT_EQ(FilesOf(School), school) << "the editor's save changed the school's folder";
    const ManifestRead saved = ReadManifestFile(QDir(Own).filePath(QStringLiteral("farm-animals")));
    ASSERT_TRUE(saved.Set) << saved.Error.toStdString();
    EXPECT_EQ(saved.Set->Name, QStringLiteral("My Farm")) << "her copy holds her change";
    EXPECT_EQ(SchoolItem(QStringLiteral("farm"))->text(), QStringLiteral("Farm Animals (school set)"));
    editor->close();
}

// Her copy is named as the set is, and marked as a copy only where one of her sets has that name.
TEST_F(SchoolSets, ACopyIsMarkedAsACopyWhereItsNameWouldClash) {
    struct Row {
        const char* Case;
        QString Name;
        QStringList Taken;
        QString Copy;
    };
    const QString forty = QString(40, QLatin1Char('x'));
    const Row rows[] = {
        {"no set of that name", "Farm Animals", {"Our Family"}, "Farm Animals"},
        {"one of hers has the name", "Farm Animals", {"farm animals"}, "Farm Animals (copy)"},
        {"and a copy of it too", "Farm Animals", {"Farm Animals", "Farm Animals (copy)"}, "Farm Animals (copy 2)"},
        {"a name of forty characters gives way to the mark", forty, {forty}, QString(33, QLatin1Char('x')) + " (copy)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        EXPECT_EQ(CopyName(r.Name, r.Taken), r.Copy);
        EXPECT_TRUE(FitsTextLimit(CopyName(r.Name, r.Taken), OwnSetLimits::SetNameLimit));
    }

    MakeSet(School, QStringLiteral("farm"), QStringLiteral("Farm Animals"), 120);
    MakeSet(Own, QStringLiteral("farm-animals"), QStringLiteral("Farm Animals"), 0);
    for (const char* expected : {"Farm Animals (copy)", "Farm Animals (copy 2)"}) {
        SCOPED_TRACE(expected);
        const SetCopy copy = CopySetInto(School + QStringLiteral("/farm"), Own);
        ASSERT_EQ(copy.Error, QString());
        const LoadedSet loaded = LoadOwnSet(QDir(Own).filePath(copy.Folder));
        ASSERT_TRUE(loaded.Set) << loaded.Error.toStdString();
        EXPECT_EQ(loaded.Set->Name, QString::fromUtf8(expected));
    }
    EXPECT_TRUE(QDir(Own).entryList({QStringLiteral(".staging-*")}, QDir::Dirs | QDir::Hidden).isEmpty()) << "a staging folder stays";
}

TEST_F(SchoolSets, ASchoolSetAndAnOwnSetOfTheSameNameStayApart) {
    const OwnSet school = MakeSet(School, QStringLiteral("animals"), QStringLiteral("Animals"), 120);
    const OwnSet own = MakeSet(Own, QStringLiteral("animals"), QStringLiteral("Animals"), 0);
    struct Row {
        const char* Case;
        const char* Prefix;
        QString Root;
        const OwnSet* Set;
        const char* Kept;
        const char* Emptied; // the other set's key, which the file named before
    };
    const Row rows[] = {
        {"the school's Animals", "mnuSchoolSet_", School, &school, "\nSchoolSet=animals\n", nullptr},
        {"her own Animals", "mnuOwnSet_", Own, &own, "\nOwnSet=animals\n", "\nSchoolSet=\n"},
        {"the school's Animals again", "mnuSchoolSet_", School, &school, "\nSchoolSet=animals\n", "\nOwnSet=\n"},
    };
    h.WriteSettings("[Game Settings]\r\nImage=2\r\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        OpenAndRestore();
        ASSERT_NE(OwnItem(QStringLiteral("animals")), nullptr) << "her own set is not listed";
        ASSERT_NE(SchoolItem(QStringLiteral("animals")), nullptr) << "the school's set is not listed";
        EXPECT_EQ(OwnItem(QStringLiteral("animals"))->text(), QStringLiteral("Animals"));
        EXPECT_EQ(SchoolItem(QStringLiteral("animals"))->text(), QStringLiteral("Animals (school set)"));
        Item(r.Prefix, QStringLiteral("animals"))->trigger();
        EXPECT_EQ(OwnItem(QStringLiteral("animals"))->isChecked(), r.Set == &own);
        EXPECT_EQ(SchoolItem(QStringLiteral("animals"))->isChecked(), r.Set == &school);
        const auto [shown, file] = FirstPictureShown(*r.Set);
        EXPECT_EQ(shown, QImage(QDir(r.Root + QStringLiteral("/animals")).filePath(file)).convertToFormat(QImage::Format_RGB32))
            << "the other set's picture is shown";
        h.A().close();
        const QByteArray saved = h.ReadSettingsFile().replace("\r\n", "\n");
        EXPECT_TRUE(saved.contains(r.Kept)) << saved.toStdString();
        if (r.Emptied) {
            EXPECT_TRUE(saved.contains(r.Emptied)) << "the other set is still kept: " << saved.toStdString();
        }
        h.Arena.reset();

        SCOPED_TRACE("at the next start");
        OpenAndRestore();
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr) << "the set kept at the last close is not played";
        EXPECT_EQ(Room()->SchoolSetChosen(), r.Set == &school);
        EXPECT_EQ(SchoolItem(QStringLiteral("animals"))->isChecked(), r.Set == &school);
        EXPECT_EQ(OwnItem(QStringLiteral("animals"))->isChecked(), r.Set == &own);
        const auto [again, againFile] = FirstPictureShown(*r.Set);
        EXPECT_EQ(again, QImage(QDir(r.Root + QStringLiteral("/animals")).filePath(againFile)).convertToFormat(QImage::Format_RGB32))
            << "the other set was found again";
        h.A().close();
        h.Arena.reset();
    }
}

// A school folder that is not a folder or loops, a manifest that is damaged or a pipe: each is left
// out with a line in the log, and the good set beside them is listed; a kept set that is damaged
// or gone since is not played, and the game says so.
TEST_F(SchoolSets, AFolderThatCannotBeReadOrADamagedSetIsSkipped) {
    const QString looping = System.filePath(QStringLiteral("loop"));
    QDir().mkpath(Local + QStringLiteral("/twindle"));
    WriteFile(Local + QStringLiteral("/twindle/sets"), "not a folder");
    QDir().mkpath(looping + QStringLiteral("/twindle"));
    ASSERT_TRUE(QFile::link(looping + QStringLiteral("/twindle/sets"), looping + QStringLiteral("/twindle/sets")));
    qputenv("XDG_DATA_DIRS", (Local + QLatin1Char(':') + looping + QLatin1Char(':') + Shared).toUtf8());
    MakeSet(School, QStringLiteral("farm"), QStringLiteral("Farm Animals"), 120);
    QDir().mkpath(School + QStringLiteral("/broken"));
    WriteFile(School + QStringLiteral("/broken/manifest.json"), "{ not json");
    MakeSet(School, QStringLiteral("piped"), QStringLiteral("Piped"), 200);
    PipeInPlace pipe(School + QStringLiteral("/piped/manifest.json"));
    ASSERT_TRUE(pipe.Made());

    QLoggingCategory::setFilterRules(QStringLiteral("twindle.sets.info=true"));
    SetsLog.clear();
    const QtMessageHandler before = qInstallMessageHandler(KeepSetsLog);
    h.WriteSettings("[Game Settings]\nImage=2\nSchoolSet=broken\n");
    OpenAndRestore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 4000));
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("The school set \"broken\" cannot be played: "))) << Notice().toStdString();
    EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
    ASSERT_NE(SchoolItem(QStringLiteral("farm")), nullptr) << "the good set beside them is not listed";
    for (const char* left : {"broken", "piped"}) EXPECT_EQ(SchoolItem(QString::fromLatin1(left)), nullptr) << left << " is listed";
    EXPECT_FALSE(pipe.Waited()) << "the menu waited on a pipe";
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    {
        const std::lock_guard<std::mutex> lock(LogLock);
        for (const QString& why : {Local + QStringLiteral("/twindle/sets"), looping + QStringLiteral("/twindle/sets"),
                                   School + QStringLiteral("/broken"), School + QStringLiteral("/piped")})
            EXPECT_EQ(SetsLog.filter(why).size(), 1) << why.toStdString() << " is not told once in the log:\n"
                                                    << SetsLog.join(QLatin1Char('\n')).toStdString();
    }
    h.A().close();
    h.Arena.reset();

    h.WriteSettings("[Game Settings]\nImage=2\nSchoolSet=gone\n");
    OpenAndRestore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 4000));
    EXPECT_EQ(Notice(), QStringLiteral("The school set \"gone\" is no longer there: the game plays the Math set."));
    EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
}

// Where the school's sets are looked for, as the desktop names its data folders.
TEST_F(SchoolSets, TheSchoolsFoldersAreTheDesktopsDataFolders) {
    struct Row {
        const char* Case;
        std::optional<QString> DataDirs;
        QStringList Roots;
    };
    const QString home = Home.path();
    const Row rows[] = {
        {"unset", std::nullopt, {"/usr/local/share/twindle/sets", "/usr/share/twindle/sets"}},
        {"empty", QString(), {"/usr/local/share/twindle/sets", "/usr/share/twindle/sets"}},
        {"a school's share first", "/srv/school:/usr/share/", {"/srv/school/twindle/sets", "/usr/share/twindle/sets"}},
        {"relative and repeated folders are left out", "share:/usr/share::/usr/share", {"/usr/share/twindle/sets"}},
        {"her own data folder is never the school's", home + ":/usr/share", {"/usr/share/twindle/sets"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        if (r.DataDirs) {
            qputenv("XDG_DATA_DIRS", r.DataDirs->toUtf8());
        } else {
            qunsetenv("XDG_DATA_DIRS");
        }
        EXPECT_EQ(SchoolSetsRoots(), r.Roots);
    }

    // A set folder in the first data folder stands in for the one of that name in a later one.
    const QString first = Local + QStringLiteral("/twindle/sets");
    MakeSet(first, QStringLiteral("farm"), QStringLiteral("New Farm"), 60);
    MakeSet(School, QStringLiteral("farm"), QStringLiteral("Old Farm"), 120);
    MakeSet(School, QStringLiteral("zoo"), QStringLiteral("Zoo"), 180);
    const std::vector<OwnSetEntry> listed = ListSchoolSets({first, School});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Name, QStringLiteral("New Farm"));
    EXPECT_EQ(listed[0].Path, first + QStringLiteral("/farm"));
    EXPECT_EQ(listed[0].Place, SetPlace::School);
    EXPECT_EQ(listed[1].Name, QStringLiteral("Zoo"));
    EXPECT_EQ(FindSchoolSet({first, School}, QStringLiteral("farm")), first + QStringLiteral("/farm"));
    EXPECT_EQ(FindSchoolSet({first, School}, QStringLiteral("zoo")), School + QStringLiteral("/zoo"));
}

} // namespace
