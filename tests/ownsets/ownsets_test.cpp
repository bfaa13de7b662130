// The player's own sets in the real window: a whole game of photos, words and sounds by mouse and
// by keyboard, the choice kept and lost, levels a set cannot fill, and sets imported, exported,
// removed and dropped on the window.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"
#include "model/rules.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "progress/progressroom.h"
#include "services/settingkeys.h"
#include "speaking/speakingroom.h"
#include "sets/archive.h"
#include "sets/cards.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "tests/sets/setfiles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QUrl>
#include <QLoggingCategory>
#include <QThread>

#include <cstring>
#include <mutex>

#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// A set on disk: `photos` picture pairs, `words` word pairs and `sounds` sound pairs, each one card
// dealt twice, and `typed` pairs of a word with its picture, described.
struct SetShape {
    // Each photo pair takes one number from the picture counter in MakeSet, so two photos become
    // photo-0 and photo-1.
    int Photos = 0;
    int Words = 0;
    int Sounds = 0;
    // A typed pair holds two cards, a word and a picture, so it is the only shape here that Type
    // Match can deal. The four counts added together give the pairs of the set: {0, 0, 2, 4} makes
    // 6 pairs, enough for 12 tiles.
    int Typed = 0;
};

// The pixels of a tile face that are not white: the ink of a word.
int InkIn(const QImage& face) {
    // Each pixel that differs from opaque white counts as one, so the soft grey edges of letters
    // are ink too.
    int ink = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) ink += face.pixel(x, y) != 0xFFFFFFFFu ? 1 : 0;
    return ink;
}

class OwnSets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Data.isValid());
        qputenv("XDG_DATA_HOME", Data.path().toUtf8());
        Root = OwnSetsRoot();
        QDir().mkpath(Root);
    }
    void TearDown() override {
        h.Arena.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    // Writes the set as the editor or an import leaves it: every card prepared, then its manifest.
    OwnSet MakeSet(const QString& folder, const QString& name, SetShape shape) {
        const QString dir = QDir(Root).filePath(folder);
        QDir().mkpath(dir);
        OwnSet set;
        set.Name = name;
        // Draws a plain photo, prepares it into the set's folder and returns its card. The stem,
        // photo-3 for 3, is what the card holds as its text and what the stored files are found
        // by; the spoken name is "photo 3".
        const auto picture = [&](int i) {
            const QString source = QDir(Sources.path()).filePath(QStringLiteral("photo%1.png").arg(i));
            QImage img(640, 480, QImage::Format_RGB32);
            // The hue moves 37 degrees for each photo, so 0, 1 and 10 get 0, 37 and 10 (370 less
            // 360). No hue comes back within 360 photos, which lets a picture shown on the wrong
            // tile be told apart.
            img.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
            img.save(source);
            const QString stem = QStringLiteral("photo-%1").arg(i);
            // The preparing functions return the reason for a failure, so an empty string means
            // success.
            EXPECT_EQ(PreparePicture(source, dir, stem), QString());
            return OwnCard{OwnCardKind::Picture, stem, QStringLiteral("photo %1").arg(i)};
        };
        // One counter serves both photo pairs and typed pairs. With two photos and one typed pair
        // the typed picture is photo-2, so it cannot overwrite the file of an earlier card.
        int n = 0;
        // One card and an empty description: the deal shows this card on both tiles of the pair.
        for (int i = 0; i < shape.Photos; ++i) set.Pairs.push_back({{picture(n++)}, {}});
        for (int i = 0; i < shape.Words; ++i) {
            const QString word = QStringLiteral("word%1").arg(i);
            // A word card needs no file: the word itself is both its text and its spoken name.
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}}, {}});
        }
        for (int i = 0; i < shape.Sounds; ++i) {
            const QString source = QDir(Sources.path()).filePath(QStringLiteral("voice%1.wav").arg(i));
            // A short tone written to the sources folder, which PrepareSound then turns into the
            // sound stored in the set.
            WriteTone(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1, 0.2);
            const QString stem = QStringLiteral("voice-%1").arg(i);
            EXPECT_EQ(PrepareSound(source, dir, stem), QString());
            set.Pairs.push_back({{OwnCard{OwnCardKind::Sound, stem, QStringLiteral("voice %1").arg(i)}}, {}});
        }
        for (int i = 0; i < shape.Typed; ++i) {
            const QString word = QStringLiteral("thing%1").arg(i);
            set.Pairs.push_back({{OwnCard{OwnCardKind::Word, word, word}, picture(n++)},
                                 QStringLiteral("The word %1 goes with its picture.").arg(word)});
        }
        // An empty answer means the set keeps the rules for own sets. A shape that breaks them is
        // reported here, before the test goes on to play it.
        EXPECT_EQ(CheckOwnSet(set), QString());
        // Calling MakeSet again for the same folder replaces this manifest, which is how a test
        // changes a set that is already listed.
        WriteFile(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)), WriteManifest(set));
        return set;
    }

    OwnSetsRoom* Room() const { return h.A().findChild<OwnSetsRoom*>(); }
    // Opens the window and waits until the set kept from the last close has been read.
    void OpenAndRestore() {
        h.Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Room()->Restoring(); }, 5000)) << "the kept set is still being read";
    }
    // The set's item in the submenu, as the player sees it on opening the menu.
    QAction* SetItem(const QString& folder) const {
        emit h.A().Menu(10)->aboutToShow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Room()->Listing(); }, 5000)) << "the sets are still being read";
        return Room()->OwnSetsMenu()->findChild<QAction*>(QStringLiteral("mnuOwnSet_") + folder);
    }
    QAction* Command(const char* name) const { return Room()->OwnSetsMenu()->findChild<QAction*>(QString::fromLatin1(name)); }
    QString Notice() const {
        const frmHelp* p = h.A().HelpWindow();
        return p && !p->Unloading() && p->isVisible() ? p->Label()->Caption() : QString();
    }
    QString Caption() const { return h.Label(QStringLiteral("lblImage"))->Caption(); }
    const Tile* Dealt(int i) const { return h.A().ThisGame.Tiles.Item(i + 1); }
    const OwnCard& CardOn(const OwnSet& set, int i) const {
        const std::optional<OwnTile> own = OwnTileOf(Dealt(i)->PictureName);
        return set.Pairs[static_cast<size_t>(own->Pair)].Cards[static_cast<size_t>(own->Card)];
    }
    static QString SpokenName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

    // What a face-up tile must show and sound for its card.
    void ExpectFace(const OwnSet& set, int i, size_t playsBefore) {
        const OwnCard& card = CardOn(set, i);
        SCOPED_TRACE("tile " + std::to_string(i + 1) + ", card " + card.Name.toStdString());
        const QImage shown = h.Tile(i)->Picture();
        // A failed ASSERT leaves only this helper, not the test that called it; the trace above
        // tells which tile it was.
        ASSERT_FALSE(shown.isNull());
        // Taken once after the reveal; the caller counted the plays before it, so the difference
        // is what this tile alone has sounded.
        const std::vector<QString> plays = h.Sound.Plays();
        switch (card.Kind) {
        case OwnCardKind::Picture: {
            // The picture stored for the window's scale: 72 pixels at 1, 108 at 1.5, 144 at 2.
            const int size = qRound(72 * h.A().devicePixelRatioF());
            // Both pictures are brought to one pixel format first, since images with the same
            // colours in different formats do not compare equal. The path uses Folder, so this
            // check works only for a set made in that folder.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                      QImage(QDir(QDir(Root).filePath(Folder)).filePath(PictureFileName(card.Text, size))).convertToFormat(QImage::Format_RGB32))
                << "at " << size << " pixels";
            EXPECT_EQ(plays.size(), playsBefore) << "a picture card is silent";
            break;
        }
        case OwnCardKind::Word:
            EXPECT_EQ(shown.width(), qRound(72 * h.A().devicePixelRatioF())) << "drawn at the tile's size in pixels";
            // More than a twentieth of the face must be ink. For a face of 72 by 72 pixels that is
            // more than 259 of 5184.
            EXPECT_GT(InkIn(shown), shown.width() * shown.height() / 20) << "the word is drawn large";
            EXPECT_EQ(plays.size(), playsBefore) << "a word card has no sound yet";
            break;
        case OwnCardKind::Sound:
            // Sound cards share one picture, so it is the file played, and not the face, that
            // tells one sound from another.
            EXPECT_EQ(shown, LoadAssetPicture(QStringLiteral("Sound")));
            // This must hold before the next line, which reads the last play and needs the list
            // not to be empty.
            ASSERT_EQ(plays.size(), playsBefore + 1) << "a sound card sounds once on reveal";
            EXPECT_EQ(plays.back(), QDir(QDir(Root).filePath(Folder)).filePath(SoundFileName(card.Text)));
            break;
        }
        // A judgement just heard comes first in the focused tile's name.
        EXPECT_TRUE(SpokenName(h.Tile(i)).endsWith(QStringLiteral("Tile %1 of %2, %3").arg(i + 1).arg(h.TileCount()).arg(card.Name)))
            << SpokenName(h.Tile(i)).toStdString();
    }

    // Data stands in for the user's data folder and holds the sets. Sources holds what comes from
    // outside them: photos, tones and .twindle files.
    QTemporaryDir Data, Sources;
    QString Root;
    QString Folder = QStringLiteral("family");
    // Declared last, so it is destroyed first, while both temporary folders still exist.
    ArenaHarness h;
};



TEST_F(OwnSets, AWholeGameOfPhotosWordsAndSoundsByMouse) {
    // Two pairs of each single-card kind make the 6 pairs that fill the 12 tiles of Level One
    // exactly, so every card of the set is dealt.
    const OwnSet set = MakeSet(Folder, QStringLiteral("Our Family"), {2, 2, 2, 0});
    h.Open();
    h.A().ThisGame.Speed = 7;
    ASSERT_NE(SetItem(Folder), nullptr) << "the set is listed in Images > Own Sets";
    EXPECT_EQ(SetItem(Folder)->text(), QStringLiteral("Our Family"));
    SetItem(Folder)->trigger();

    EXPECT_EQ(h.A().windowTitle(), QStringLiteral("Twindle - Our Family"));
    EXPECT_EQ(Caption(), QStringLiteral("Our Family"));
    EXPECT_TRUE(SetItem(Folder)->isChecked());
    for (int16_t item = 11; item <= 15; ++item) EXPECT_FALSE(h.A().MenuItem(item)->isChecked()) << "menu item " << item;
    EXPECT_FALSE(h.Image(QStringLiteral("imgChosen(0)"))->isVisible()) << "no built-in icon is marked as chosen";
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(h.Image(QStringLiteral("imgImage(%1)").arg(i)))->state().checked)
            << "icon " << i << " is not read as chosen";

    ASSERT_EQ(h.TileCount(), 12);
    // The spy listens from before the first click and the count is checked after the last, so a
    // game that ended twice would fail as well.
    QSignalSpy ended(&h.A(), &frmArena::GameEnded);
    for (const auto& [a, b] : h.Pairs()) {
        // Counted just before the click, because earlier sound pairs have already added plays of
        // their own.
        size_t plays = h.Sound.Plays().size();
        h.ClickTile(a);
        ExpectFace(set, a, plays);
        plays = h.Sound.Plays().size();
        h.ClickTile(b);
        EXPECT_EQ(h.Tag(a), QStringLiteral("0")) << "the pair is cleared";
    }
    EXPECT_EQ(ended.size(), 1) << "the game ends when every pair is cleared";
}

TEST_F(OwnSets, AWholeGameByKeyboardWithTypePairsAndTheirDescriptions) {
    const OwnSet set = MakeSet(Folder, QStringLiteral("Words and pictures"), {0, 0, 2, 4});
    // Strategy 2 is Type Match, written before the arena opens so that it is read at the start.
    // This set keeps it, as four of its pairs have two different cards.
    h.WriteSettings("[Game Settings]\nStrategy=2\n");
    h.Open();
    h.A().ThisGame.Speed = 7;
    SetItem(Folder)->trigger();
    ASSERT_EQ(h.TileCount(), 12);
    EXPECT_EQ(h.A().ThisGame.Strategy, Code(MatchStrategy::Type));

    // Moves the focus to a tile with the keys alone. Home gives a fixed start, then whole rows go
    // down and the rest goes right: with rows of 4, tile 6 is one Down and two Rights.
    const auto focusTile = [&](int i) {
        const int row = LevelOf(h.A().ThisGame.Level).RowLength;
        // The focused widget is asked for again at each key press, since the key before may have
        // moved the focus to another one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (int k = 0; k < i / row; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (int k = 0; k < i % row; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ASSERT_EQ(h.Keys().FocusedTile(), i);
    };
    QSignalSpy ended(&h.A(), &frmArena::GameEnded);
    for (const auto& [a, b] : h.Pairs()) {
        focusTile(a);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ShiftModifier);
        const OwnPair& pair = set.Pairs[static_cast<size_t>(OwnTileOf(Dealt(a)->PictureName)->Pair)];
        EXPECT_EQ(Notice(), pair.Description) << "Shift+Space tells the pair's description, and nothing for a pair without one";
        // The description is told in the help window, so the arena is made active again before
        // more keys are sent; the focus is then put back on the tile.
        h.A().activateWindow();
        focusTile(a);
        // Counted after the moves and the description, so that only what the reveal itself sounds
        // is measured.
        const size_t plays = h.Sound.Plays().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ExpectFace(set, a, plays);
        // The two sound pairs have one card each and take the other branch, so Type Match also has
        // to deal pairs that cannot be split by kind.
        if (pair.Cards.size() == 2)
            EXPECT_NE(CardOn(set, a).Kind, CardOn(set, b).Kind) << "Type Match deals both cards of a pair";
        else
            EXPECT_EQ(CardOn(set, a), CardOn(set, b)) << "a single card is dealt twice";
        focusTile(b);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(h.Tag(b), QStringLiteral("0"));
    }
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(OwnSets, ChoosingABuiltInSetAgainLeavesTheOwnSet) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    SetItem(Folder)->trigger();
    h.A().mnuImgMath_Click();
    EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
    EXPECT_EQ(h.A().windowTitle(), QStringLiteral("Twindle"));
    EXPECT_EQ(Caption(), QStringLiteral("Math"));
    EXPECT_TRUE(h.A().MenuItem(12)->isChecked());
    EXPECT_FALSE(SetItem(Folder)->isChecked());
    EXPECT_TRUE(h.Image(QStringLiteral("imgChosen(0)"))->isVisible());
    // Built-in tiles have picture names that start with "pic", and tiles of an own set start with
    // "own/".
    EXPECT_TRUE(Dealt(0)->PictureName.startsWith(QLatin1String("pic"))) << "the built-in set is dealt";
    // Closing the window writes the settings, so the file is read only after it.
    h.A().close();
    EXPECT_FALSE(h.ReadSettingsFile().contains("OwnSet")) << "no own set, no key";
}

TEST_F(OwnSets, LevelsAndStrategiesTheSetCannotFillAreNotOffered) {
    MakeSet(Folder, QStringLiteral("Six"), {6, 0, 0, 0});
    h.Open();
    SetItem(Folder)->trigger();
    struct Row {
        int16_t Item;
        bool Offered;
        const char* Text;
    };
    // Level One takes 6 pairs, Level Two 8 and Level Three 10. A set of 6 is therefore 2 short for
    // Two and 4 short for Three.
    for (const Row& r : {Row{21, true, "One"}, Row{22, false, "Two (2 more pairs needed)"}, Row{23, false, "Three (4 more pairs needed)"}}) {
        SCOPED_TRACE(r.Text);
        EXPECT_EQ(h.A().MenuItem(r.Item)->isEnabled(), r.Offered);
        EXPECT_EQ(h.A().MenuItem(r.Item)->text(), QString::fromLatin1(r.Text));
    }
    // The icons count from 0, so 1 is Level Two. They are a second way to a level beside the menu,
    // and must refuse it as well.
    h.A().imgLevel_Click(1);
    EXPECT_EQ(h.A().ThisGame.Level, Code(GameLevel::One)) << "the icon of a level the set cannot fill is refused";
    EXPECT_EQ(Notice(), QStringLiteral("\"Six\" needs 2 more pairs for Level Two."));
    EXPECT_EQ(h.TileCount(), 12);

    h.A().mnuStratType_Click();
    EXPECT_EQ(h.A().ThisGame.Strategy, Code(MatchStrategy::Direct)) << "a set of single cards stays Direct";
    // Items 41 and 42 are Direct and Type. The refused choice must not leave its check mark
    // behind.
    EXPECT_TRUE(h.A().MenuItem(41)->isChecked());
    EXPECT_FALSE(h.A().MenuItem(42)->isChecked());
    EXPECT_TRUE(Notice().startsWith(QLatin1String("Type Match needs pairs of two different cards")));

    // A built-in set fills every level, so the limits and the added menu text must go away with
    // the own set.
    h.A().mnuImgPict_Click();
    for (const int16_t item : {21, 22, 23}) EXPECT_TRUE(h.A().MenuItem(item)->isEnabled()) << item;
    EXPECT_EQ(h.A().MenuItem(23)->text(), QStringLiteral("Three"));
}

TEST_F(OwnSets, ALevelOrStrategyKeptFromBeforeIsLoweredToWhatTheSetCanFill) {
    MakeSet(Folder, QStringLiteral("Eight"), {8, 0, 0, 0});
    // Level Three needs 10 pairs and the set has 8, so the game steps down to Two with 16 tiles
    // and says that 2 are lacking. Strategy 2 falls back to Direct because all the pairs are
    // single cards.
    h.WriteSettings("[Game Settings]\nLevel=3\nStrategy=2\n");
    h.Open();
    SetItem(Folder)->trigger();
    EXPECT_EQ(h.A().ThisGame.Level, Code(GameLevel::Two));
    EXPECT_EQ(h.A().ThisGame.Strategy, Code(MatchStrategy::Direct));
    EXPECT_TRUE(h.A().MenuItem(22)->isChecked());
    EXPECT_EQ(h.TileCount(), 16);
    EXPECT_TRUE(Notice().contains(QLatin1String("needs 2 more pairs for Level Three"))) << Notice().toStdString();
}

TEST_F(OwnSets, TheChoiceIsKeptAfterTheOtherKeysAndPlayedAgainAtTheNextStart) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    SetItem(Folder)->trigger();
    h.A().close();
    const QByteArray saved = h.ReadSettingsFile().replace("\r\n", "\n");
    EXPECT_TRUE(saved.contains("\nOwnSet=family\n")) << saved.toStdString();
    EXPECT_GT(saved.indexOf("\nOwnSet="), saved.indexOf("\nScanning=")) << "after the window's own keys";
    EXPECT_TRUE(saved.contains("Image=4\n")) << "the built-in set chosen last is kept as before";

    h.Arena.reset();
    OpenAndRestore();
    ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
    EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Family"));
    EXPECT_TRUE(SetItem(Folder)->isChecked());
    EXPECT_TRUE(Dealt(0)->PictureName.startsWith(QLatin1String("own/")));
}

TEST_F(OwnSets, ASetThatHasGoneOrIsDamagedFallsBackToTheBuiltInSetWithANotice) {
    struct Row {
        const char* Case;
        QByteArray Manifest; // empty: no folder at all
        const char* Notice;
    };
    const Row rows[] = {
        {"gone", {}, "The own set \"family\" is no longer there: the game plays the Math set."},
        {"damaged", "{ not json", "The own set \"family\" cannot be played: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        QDir(QDir(Root).filePath(Folder)).removeRecursively();
        if (!r.Manifest.isEmpty()) {
            QDir().mkpath(QDir(Root).filePath(Folder));
            WriteFile(QDir(QDir(Root).filePath(Folder)).filePath(QString::fromLatin1(OwnManifestFile)), r.Manifest);
        }
        h.WriteSettings("[Game Settings]\nImage=2\nOwnSet=family\n");
        OpenAndRestore();
        EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
        EXPECT_EQ(Caption(), QStringLiteral("Math"));
        EXPECT_TRUE(Dealt(0)->PictureName.startsWith(QLatin1String("pic")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 2000));
        EXPECT_TRUE(Notice().startsWith(QString::fromLatin1(r.Notice))) << Notice().toStdString();
        h.A().close();
        const QByteArray saved = h.ReadSettingsFile().replace("\r\n", "\n");
        EXPECT_TRUE(saved.contains("\nOwnSet=\n")) << "the lost set is not kept: " << saved.toStdString();
        h.Arena.reset();
    }
}

TEST_F(OwnSets, ExportRemoveAndImportFromTheMenuGiveTheSameSet) {
    MakeSet(Folder, QStringLiteral("Our Family"), {3, 2, 1, 0});
    // Kept in memory because the set's folder is deleted before the comparison.
    const QByteArray manifest = ReadFile(QDir(QDir(Root).filePath(Folder)).filePath(QString::fromLatin1(OwnManifestFile)));
    h.Open();
    const QString file = QDir(Sources.path()).filePath(QStringLiteral("shared.twindle"));
    QString suggested;
    // These three functions take the place of the file dialogs and the question, which would
    // otherwise wait for a person. They belong to the room, so they are set after the arena opens.
    Room()->AskExportFile = [&](const QString& s) {
        suggested = s;
        return file;
    };
    QString asked;
    Room()->AskImportFile = [&] { return file; };
    Room()->Confirm = [&](const QString& q) {
        asked = q;
        return true;
    };

    SetItem(Folder)->trigger();
    Command("mnuOwnExport")->trigger();
    EXPECT_TRUE(suggested.endsWith(QLatin1String("family.twindle")));
    ASSERT_TRUE(QFileInfo(file).isFile());

    // Export and removal act on the set in play, which is why it was chosen first.
    Command("mnuOwnRemove")->trigger();
    EXPECT_TRUE(asked.contains(QLatin1String("Our Family")));
    EXPECT_FALSE(QFileInfo::exists(QDir(Root).filePath(Folder)));
    EXPECT_EQ(SetItem(Folder), nullptr);
    EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
    EXPECT_EQ(Caption(), QStringLiteral("Pictures"));

    // The import ends later with a signal that carries the folder and then the reason for a
    // failure, empty on success. The spy must be there before the command starts it.
    QSignalSpy ended(Room(), &OwnSetsRoom::ImportEnded);
    Command("mnuOwnImport")->trigger();
    ASSERT_TRUE(ended.wait(10000));
    // The import chooses the folder, so the test goes on with the name it reports and does not
    // assume the old one.
    const QString folder = ended.front().at(0).toString();
    EXPECT_EQ(ended.front().at(1).toString(), QString());
    EXPECT_EQ(ReadFile(QDir(QDir(Root).filePath(folder)).filePath(QString::fromLatin1(OwnManifestFile))), manifest);
    ASSERT_NE(SetItem(folder), nullptr);
    EXPECT_TRUE(SetItem(folder)->isChecked()) << "the imported set is played";
    EXPECT_EQ(Caption(), QStringLiteral("Our Family"));
}

TEST_F(OwnSets, ARemovalThePlayerTakesBackKeepsTheSet) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    Room()->Confirm = [](const QString&) { return false; };
    SetItem(Folder)->trigger();
    Command("mnuOwnRemove")->trigger();
    EXPECT_TRUE(QFileInfo(QDir(Root).filePath(Folder)).isDir());
    EXPECT_NE(h.A().OwnDeckInUse(), nullptr);
}

TEST_F(OwnSets, AFileDroppedOnTheWindowIsImportedAndARefusalNamesItsReason) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    const QString file = QDir(Sources.path()).filePath(QStringLiteral("dropped.twindle"));
    // The set is exported and its folder then deleted, so if it is played later it can only have
    // come from the dropped file.
    ASSERT_EQ(ExportOwnSet(QDir(Root).filePath(Folder), file), QString());
    QDir(QDir(Root).filePath(Folder)).removeRecursively();
    const QString broken = QDir(Sources.path()).filePath(QStringLiteral("broken.twindle"));
    WriteFile(broken, "this is no archive");
    h.Open();

    // Sends the two events of a drag by hand, entering and then dropping. sendEvent returns when
    // the window has handled the event, so the data on the stack outlives both.
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = h.A().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&h.A(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "the window takes a .twindle file";
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&h.A(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
    QSignalSpy ended(Room(), &OwnSetsRoom::ImportEnded);
    drop(file);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.back().at(1).toString(), QString());
    EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Family"));

    drop(broken);
    // The same spy serves both drops: wait needs a new signal, and back() is then the result of
    // the latest import.
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(ended.back().at(1).toString().isEmpty());
    EXPECT_TRUE(Notice().startsWith(QLatin1String("The set could not be imported: "))) << Notice().toStdString();
    EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Family")) << "the game goes on with what it had";

    // Plain text carries no file, so the window must leave the drag unaccepted.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&h.A(), &other);
    EXPECT_FALSE(other.isAccepted()) << "nothing else is taken";
}

TEST_F(OwnSets, AFileTheProgramIsGivenIsImported) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    const QString file = QDir(Sources.path()).filePath(QStringLiteral("opened.twindle"));
    ASSERT_EQ(ExportOwnSet(QDir(Root).filePath(Folder), file), QString());
    QDir(QDir(Root).filePath(Folder)).removeRecursively();
    h.Open();
    QSignalSpy ended(Room(), &OwnSetsRoom::ImportEnded);
    // Like a real command line: an option, its value, a .twindle path with no file behind it, and
    // one that exists. The first three must be passed over without an import.
    Room()->ImportArguments({QStringLiteral("-style"), QStringLiteral("fusion"),
                             QDir(Sources.path()).filePath(QStringLiteral("missing.twindle")), file});
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.size(), 1) << "one file, the one that is there";
    EXPECT_EQ(ended.front().at(1).toString(), QString());
    ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
    EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Family"));
}

TEST_F(OwnSets, MakeAndEditAskTheEditorAndASavedSetIsListedAndDealtAgain) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    // The room only asks for the editor by signal, so the spies can check the request with no
    // editor open.
    QSignalSpy make(Room(), &OwnSetsRoom::MakeSetAsked), edit(Room(), &OwnSetsRoom::EditSetAsked);
    Command("mnuOwnMake")->trigger();
    EXPECT_EQ(make.size(), 1);
    Command("mnuOwnEdit")->trigger();
    EXPECT_EQ(edit.size(), 0) << "with no own set in play there is nothing to edit";
    EXPECT_TRUE(Notice().startsWith(QLatin1String("Choose one of your own sets"))) << Notice().toStdString();
    SetItem(Folder)->trigger();
    Command("mnuOwnEdit")->trigger();
    ASSERT_EQ(edit.size(), 1);
    EXPECT_EQ(edit.front().at(0).toString(), Folder);

    // This changes only the files on disk. The game in play still has the six old pairs until
    // SetSaved tells the room.
    MakeSet(Folder, QStringLiteral("Our Big Family"), {8, 0, 0, 0});
    MakeSet(QStringLiteral("school"), QStringLiteral("School"), {6, 0, 0, 0});
    // One call must do two things: list the sets again, which also brings in the new "school", and
    // deal the saved set again if it is the one in play.
    Room()->SetSaved(Folder);
    EXPECT_EQ(SetItem(Folder)->text(), QStringLiteral("Our Big Family"));
    ASSERT_NE(SetItem(QStringLiteral("school")), nullptr);
    EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Big Family")) << "the set in play is dealt again";
    EXPECT_TRUE(h.A().MenuItem(22)->isEnabled()) << "its eight pairs fill Level Two now";
}

// A pipe where a set's manifest or card belongs never holds the window: it comes up with the set
// kept from the last close, the Images menu opens, and a card that turned into a pipe after the
// deal is turned over; each time the player is told why the set cannot be played.
TEST_F(OwnSets, APipeInASetsFolderNeverHoldsTheWindow) {
    const OwnSet set = MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    const QString manifest = QDir(QDir(Root).filePath(Folder)).filePath(QString::fromLatin1(OwnManifestFile));
    const QByteArray good = ReadFile(manifest);
    {
        SCOPED_TRACE("the set kept from the last close has a pipe for its manifest");
        PipeInPlace pipe(manifest);
        ASSERT_TRUE(pipe.Made());
        h.WriteSettings("[Game Settings]\nOwnSet=family\n");
        h.Open();
        EXPECT_FALSE(pipe.Waited()) << "the window waited on the pipe before it came up";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Room()->Restoring(); }, 4000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 4000));
        EXPECT_TRUE(Notice().contains(QStringLiteral("manifest.json is not a regular file"))) << Notice().toStdString();
        EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);

        SCOPED_TRACE("the Images menu opens while the set's manifest is a pipe");
        emit h.A().Menu(10)->aboutToShow();
        EXPECT_FALSE(pipe.Waited()) << "the menu waited on the pipe";
        ASSERT_TRUE(QTest::qWaitFor([&] { return SetItem(Folder) != nullptr; }, 4000));
        EXPECT_EQ(SetItem(Folder)->text(), QStringLiteral("family (damaged)"));
        EXPECT_FALSE(pipe.Waited()) << "the menu waited on the pipe";
    }
    WriteFile(manifest, good);
    {
        SCOPED_TRACE("a picture of the set in play becomes a pipe");
        SetItem(Folder)->trigger();
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
        const QString picture = QDir(QDir(Root).filePath(Folder)).filePath(PictureFileName(CardOn(set, 0).Text, 72));
        PipeInPlace pipe(picture);
        ASSERT_TRUE(pipe.Made());
        h.ClickTile(0);
        EXPECT_FALSE(pipe.Waited()) << "turning the card waited on the pipe";
    }
}

// Remove Set… deletes the set's own files and nothing else: a set folder that is a link to the
// parent's photos keeps all that it points to, and her notes in a set's folder stay there.
TEST_F(OwnSets, RemoveSetDeletesOnlyTheSetsOwnFiles) {
    struct Row {
        const char* Case;
        bool Linked;
    };
    for (const Row& r : {Row{"the set's folder is a link to the parent's photos", true},
                         Row{"the set's folder holds the parent's notes", false}}) {
        SCOPED_TRACE(r.Case);
        const QString folder = QDir(Root).filePath(Folder);
        MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
        const QStringList setFiles = QDir(folder).entryList(QDir::Files);
        const QString photos = QDir(Sources.path()).filePath(QStringLiteral("Photos"));
        QString kept = folder;
        if (r.Linked) {
            ASSERT_TRUE(QDir().rename(folder, photos));
            ASSERT_TRUE(QFile::link(photos, folder));
            kept = photos;
        }
        WriteFile(QDir(kept).filePath(QStringLiteral("notes.txt")), "Grandma's birthday");
        QDir().mkpath(QDir(kept).filePath(QStringLiteral("originals")));
        WriteFile(QDir(kept).filePath(QStringLiteral("originals/beach.jpg")), "a photo");
        const QStringList before = TreeOf(kept);

        h.Open();
        QString asked;
        Room()->Confirm = [&](const QString& q) {
            asked = q;
            return true;
        };
        SetItem(Folder)->trigger();
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
        Command("mnuOwnRemove")->trigger();
        EXPECT_EQ(asked.contains(QStringLiteral("only the link goes")), r.Linked) << asked.toStdString();
        EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
        EXPECT_EQ(SetItem(Folder), nullptr) << "the set is no longer listed";
        EXPECT_TRUE(QFileInfo::exists(QDir(kept).filePath(QStringLiteral("notes.txt")))) << "the parent's notes were deleted";
        EXPECT_TRUE(QFileInfo::exists(QDir(kept).filePath(QStringLiteral("originals/beach.jpg")))) << "her originals were deleted";
        if (r.Linked) {
            EXPECT_FALSE(QFileInfo(folder).isSymLink()) << "the link stays";
            EXPECT_EQ(TreeOf(photos), before) << "the folder the link pointed to changed";
        } else {
            for (const QString& f : setFiles) EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(f))) << f.toStdString() << " stays";
        }
        h.A().close();
        h.Arena.reset();
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(photos).removeRecursively();
    }
}

// What reads a set's folder, as the window starts and as the menu opens, runs on a thread of its
// own: the game's log of a set it found unusable says on which thread the set was read.
std::mutex ReadsLock;
std::vector<bool> ReadOnWindowThread;
void NoteSetReads(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (!context.category || std::strcmp(context.category, "twindle.sets") != 0 || !text.contains(QLatin1String("is unavailable"))) return;
    const std::lock_guard<std::mutex> lock(ReadsLock);
    ReadOnWindowThread.push_back(QThread::currentThread() == qApp->thread());
}

TEST_F(OwnSets, TheSetsFolderIsReadApartFromTheWindow) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    ASSERT_TRUE(QFile::remove(QDir(QDir(Root).filePath(Folder)).filePath(PictureFileName(QStringLiteral("photo-2"), 108))));
    QDir().mkpath(QDir(Root).filePath(QStringLiteral("broken")));
    WriteFile(QDir(Root).filePath(QStringLiteral("broken/manifest.json")), "{ not json");
    QLoggingCategory::setFilterRules(QStringLiteral("twindle.sets.info=true"));
    ReadOnWindowThread.clear();
    const QtMessageHandler before = qInstallMessageHandler(NoteSetReads);
    h.WriteSettings("[Game Settings]\nOwnSet=family\n");
    OpenAndRestore();
    EXPECT_NE(SetItem(QStringLiteral("broken")), nullptr);
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    const std::lock_guard<std::mutex> lock(ReadsLock);
    ASSERT_EQ(ReadOnWindowThread.size(), 2u) << "the kept set and the damaged one are each read once";
    EXPECT_FALSE(ReadOnWindowThread[0]) << "the set kept from the last close was read on the window's thread";
    EXPECT_FALSE(ReadOnWindowThread[1]) << "the sets were listed on the window's thread";
}

} // namespace

// Every key the window and its rooms declare, written and read back through the real window: a
// file of defaults and a file with each part's keys changed come back byte for byte, each key
// reads as its part took it, and a file the game makes afresh holds only the keys every save
// writes, at their defaults. (Here, because an own set kept in the file must be a real set.)
TEST_F(OwnSets, EveryDeclaredSettingIsWrittenAndReadBackUnchanged) {
    // A value other than the default for every key, by part, with what the part must show for it.
    struct Changed {
        const char* Part;
        std::vector<std::pair<const char*, const char*>> Values;
        std::function<bool(ArenaHarness&)> Taken;
    };
    const std::vector<Changed> parts{
        {"the five choices",
         {{"Image", "3"}, {"Level", "2"}, {"Strategy", "2"}, {"Scoring", "False"}, {"Sound", "False"}},
         [](ArenaHarness& g) {
             const Game& game = g.A().GameInPlay();
             return game.Image == 3 && game.Level == 2 && game.Strategy == 2 && !game.ShowScore && !game.Sound;
         }},
        {"switch scanning", {{"Scanning", "True"}}, [](ArenaHarness& g) { return g.Scan().Scanning(); }},
        {"an own set", {{"OwnSet", "family"}},
         [](ArenaHarness& g) { return g.A().OwnDeckInUse() && g.A().OwnDeckInUse()->Set().Name == QStringLiteral("Our Family"); }},
        {"a school set", {{"SchoolSet", "animals"}},
         [](ArenaHarness& g) { return g.A().OwnDeckInUse() && g.A().OwnDeckInUse()->Set().Name == QStringLiteral("Farm Animals"); }},
        {"four players",
         {{"Players", "4"},
          {"Player1Name", "Pear"}, {"Player1Colour", "Yellow"}, {"Player1Picture", "FUNPEAR1"}, {"Player1Computer", "Strong"},
          {"Player2Name", "Sam"}, {"Player2Colour", "Blue"}, {"Player2Picture", "PIC43"}, {"Player2Computer", "No"},
          {"Player3Name", "Lee"}, {"Player3Colour", "Green"}, {"Player3Picture", "PIC24"}, {"Player3Computer", "No"},
          {"Player4Name", "Maya"}, {"Player4Colour", "Red"}, {"Player4Picture", "PIC21"}, {"Player4Computer", "No"}},
         [](ArenaHarness& g) {
             const Players& table = PlayersRoom::Of(&g.A())->Table();
             return table.Count() == 4 && table.At(0).Computer == ComputerStrength::Strong &&
                    table.At(3).Name == QStringLiteral("Maya");
         }},
        {"Say Texts Aloud off", {{"SayTextsAloud", "False"}},
         [](ArenaHarness& g) { return !g.A().findChild<SpeakingRoom*>()->SayItem()->isChecked(); }},
        {"the Progress window's place", {{"ProgressWindow", "40,30,700,500"}},
         [](ArenaHarness& g) { return g.A().findChild<ProgressRoom*>()->WindowPlace() == QRect(40, 30, 700, 500); }},
        {"six children who share the computer",
         {{"Children", "6"},
          {"Child1Name", "Ann"}, {"Child1Colour", "Red"}, {"Child1Picture", "PIC21"},
          {"Child2Name", "Ben"}, {"Child2Colour", "Blue"}, {"Child2Picture", "PIC43"},
          {"Child3Name", "Cat"}, {"Child3Colour", "Green"}, {"Child3Picture", "PIC24"},
          {"Child4Name", "Dan"}, {"Child4Colour", "Orange"}, {"Child4Picture", "PIC44"},
          {"Child5Name", "b64:w4lsaWU="}, {"Child5Colour", "Pink"}, {"Child5Picture", "PIC21"},
          {"Child6Name", "Fay"}, {"Child6Colour", "Brown"}, {"Child6Picture", "PIC43"}},
         [](ArenaHarness& g) {
             const Children& list = PlayersRoom::Of(&g.A())->ChildrenList();
             return list.Count() == 6 && list.At(4).Name == QStringLiteral("Élie") && list.At(5).Colour == QStringLiteral("Brown");
         }},
    };
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    // A school's set in a data folder of the desktop's.
    QTemporaryDir system;
    const QString school = system.filePath(QStringLiteral("twindle/sets"));
    QDir().mkpath(school);
    MakeSet(QStringLiteral("animals"), QStringLiteral("Farm Animals"), {6, 0, 0, 0});
    ASSERT_TRUE(QDir().rename(QDir(Root).filePath(QStringLiteral("animals")), QDir(school).filePath(QStringLiteral("animals"))));
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    h.Open();
    const std::vector<const SettingKey*> keys = h.A().DeclaredSettings().Keys();
    h.Arena.reset();
    QStringList names;
    for (const SettingKey* key : keys) names << key->Key();
    EXPECT_EQ(names, QStringList({"Image", "Level", "Strategy", "Scoring", "Sound", "Scanning", "OwnSet", "SchoolSet", "Players",
                                  "Player1Name", "Player1Colour", "Player1Picture", "Player1Computer",
                                  "Player2Name", "Player2Colour", "Player2Picture", "Player2Computer",
                                  "Player3Name", "Player3Colour", "Player3Picture", "Player3Computer",
                                  "Player4Name", "Player4Colour", "Player4Picture", "Player4Computer", "SayTextsAloud",
                                  "ProgressWindow", "Children", "Child1Name", "Child1Colour", "Child1Picture",
                                  "Child2Name", "Child2Colour", "Child2Picture", "Child3Name", "Child3Colour", "Child3Picture",
                                  "Child4Name", "Child4Colour", "Child4Picture", "Child5Name", "Child5Colour", "Child5Picture",
                                  "Child6Name", "Child6Colour", "Child6Picture"}))
        << "the keys in the order of the file";

    const auto changedValue = [&](const Changed* part, const SettingKey& key) -> std::optional<QString> {
        if (!part) return std::nullopt;
        for (const auto& [name, value] : part->Values)
            if (key.Key() == QLatin1String(name)) return QString::fromLatin1(value);
        return std::nullopt;
    };
    const auto anyChangedValue = [&](const SettingKey& key) -> std::optional<QString> {
        for (const Changed& part : parts)
            if (auto value = changedValue(&part, key)) return value;
        return std::nullopt;
    };
    for (const SettingKey* key : keys) {
        const std::optional<QString> changed = anyChangedValue(*key);
        EXPECT_TRUE(changed && *changed != QLatin1String(key->Default))
            << "the key " << key->Name << " has no value other than its default in this test";
    }
    // Every key on a line of its own, in the order of the file.
    const auto fileOf = [&](const std::function<QString(const SettingKey&)>& value) {
        QByteArray file = "[Game Settings]\r\n";
        for (const SettingKey* key : keys) file += key->Name + QByteArray("=") + value(*key).toLatin1() + "\r\n";
        return file;
    };
    const QByteArray defaults = fileOf([](const SettingKey& key) { return QString::fromLatin1(key.Default); });
    // Every key changed, but for the seats after the first, which a table of one leaves as they are,
    // and the places of children, which an empty list leaves as they are.
    const QByteArray allChanged = fileOf([&](const SettingKey& key) {
        const QString name = key.Key();
        const bool laterSeat = name.startsWith(QLatin1String("Player")) && name != QLatin1String("Players") &&
                               !name.startsWith(QLatin1String("Player1"));
        const bool child = name.startsWith(QLatin1String("Child")) && name != QLatin1String("Children");
        return laterSeat || child ? QString::fromLatin1(key.Default) : anyChangedValue(key).value_or(QString());
    });

    std::vector<const Changed*> cases{nullptr};
    for (const Changed& part : parts) cases.push_back(&part);
    for (const Changed* part : cases) {
        SCOPED_TRACE(part ? part->Part : "every key at its default");
        const QByteArray file =
            fileOf([&](const SettingKey& key) { return changedValue(part, key).value_or(QString::fromLatin1(key.Default)); });
        h.WriteSettings(file);
        OpenAndRestore();
        if (part) EXPECT_TRUE(part->Taken(h)) << "the game did not take the stored values";
        // What the game saves comes from what it read, not from the lines the file still holds.
        h.WriteSettings(part ? defaults : allChanged);
        h.A().close();
        EXPECT_EQ(h.ReadSettingsFile(), file) << "the file did not come back byte for byte";
        const Settings stored(h.SettingsPath());
        for (const SettingKey* key : keys) {
            SCOPED_TRACE(key->Name);
            const QString text = changedValue(part, *key).value_or(QString::fromLatin1(key->Default));
            switch (key->Type) {
            case SettingType::Int16: EXPECT_EQ(ReadInt16(stored, *key), SettingToInt16(text)); break;
            case SettingType::Bool: EXPECT_EQ(ReadBool(stored, *key), SettingToBool(text)); break;
            case SettingType::Text: EXPECT_EQ(ReadText(stored, *key), text); break;
            }
        }
        h.Arena.reset();
    }

    // A game started without a file writes the keys of every save, at their defaults, and no key of
    // a part the player never used.
    QFile::remove(h.SettingsPath());
    h.Open();
    h.A().close();
    QByteArray fresh = "[Game Settings]\n";
    for (const SettingKey* key : keys)
        if (key->Part == SettingsPart::Choices || key->Part == SettingsPart::Scanning)
            fresh += key->Name + QByteArray("=") + key->Default + "\n";
    EXPECT_EQ(h.ReadSettingsFile().replace("\r\n", "\n"), fresh);
    qunsetenv("XDG_DATA_DIRS");
}

// A set whose folder goes while it is in play is not dealt again: the next deal falls back to the
// built-in set with the notice a lost set gets at start, instead of blank faces that still match.
TEST_F(OwnSets, ASetThatGoesWhileInPlayIsNotDealtAgain) {
    struct Row {
        const char* Case;
        std::function<void(const QString& dir)> Lose;
        const char* Notice;
    };
    const Row rows[] = {
        {"its folder deleted", [](const QString& dir) { QDir(dir).removeRecursively(); },
         "The own set \"family\" is no longer there: the game plays the Pictures set."},
        {"its folder moved away", [&](const QString& dir) { QDir().rename(dir, QDir(Sources.path()).filePath(QStringLiteral("moved"))); },
         "The own set \"family\" is no longer there: the game plays the Pictures set."},
        {"a card's picture deleted", [](const QString& dir) { QFile::remove(QDir(dir).filePath(PictureFileName(QStringLiteral("photo-0"), 72))); },
         "The own set \"family\" cannot be played: photo-0-72.png"},
        {"its manifest damaged", [](const QString& dir) { WriteFile(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)), "{ not json"); },
         "The own set \"family\" cannot be played: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        QDir(QDir(Sources.path()).filePath(QStringLiteral("moved"))).removeRecursively();
        MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
        h.Open();
        SetItem(Folder)->trigger();
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
        r.Lose(QDir(Root).filePath(Folder));
        h.A().NewGame();
        EXPECT_EQ(h.A().OwnDeckInUse(), nullptr) << "the lost set is dealt no more";
        EXPECT_EQ(Caption(), QStringLiteral("Pictures"));
        EXPECT_TRUE(Dealt(0)->PictureName.startsWith(QLatin1String("pic"))) << Dealt(0)->PictureName.toStdString();
        for (int i = 0; i < h.TileCount(); ++i) EXPECT_FALSE(LoadAssetPicture(Dealt(i)->PictureName).isNull()) << "tile " << i + 1 << " has a face";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 2000)) << "the player is told";
        EXPECT_TRUE(Notice().startsWith(QString::fromLatin1(r.Notice))) << Notice().toStdString();
        EXPECT_TRUE(Room()->ChosenFolder().isEmpty());
        if (QAction* item = SetItem(Folder)) {
            EXPECT_FALSE(item->isChecked());
        }
        h.Arena.reset();
    }
}

// A set imported while one of the same name is there already is never listed twice under that name:
// the player replaces the one she has, keeps both with the new one's name marked, or cancels.
TEST_F(OwnSets, ImportingASetOfANameSheHasAsksWhetherToReplaceItKeepBothOrCancel) {
    struct Row {
        const char* Case;
        OwnSetsRoom::SameName Answer;
        QStringList Listed; // the names in Images > Own Sets afterwards
        const char* Played; // the set in play afterwards; empty: the one she had
    };
    const Row rows[] = {
        {"replace", OwnSetsRoom::SameName::Replace, {QStringLiteral("Our Family")}, "Our Family"},
        {"keep both", OwnSetsRoom::SameName::KeepBoth, {QStringLiteral("Our Family"), QStringLiteral("Our Family (copy)")}, "Our Family (copy)"},
        {"cancel", OwnSetsRoom::SameName::Cancel, {QStringLiteral("Our Family")}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Case);
        for (const QString& left : QDir(Root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) QDir(QDir(Root).filePath(left)).removeRecursively();
        MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
        const QString file = QDir(Sources.path()).filePath(QStringLiteral("shared.twindle"));
        ASSERT_EQ(ExportOwnSet(QDir(Root).filePath(Folder), file), QString());
        // The file holds a bigger set of the same name, so that which one stays can be told.
        MakeSet(Folder, QStringLiteral("Our Family"), {8, 0, 0, 0});
        h.Open();
        SetItem(Folder)->trigger();
        QStringList asked;
        Room()->AskSameName = [&](const QString& q) {
            asked << q;
            return r.Answer;
        };
        QSignalSpy ended(Room(), &OwnSetsRoom::ImportEnded);
        Room()->ImportFile(file);
        ASSERT_TRUE(ended.wait(10000));
        ASSERT_EQ(asked.size(), 1) << "she is asked once";
        EXPECT_TRUE(asked.front().contains(QLatin1String("\"Our Family\""))) << asked.front().toStdString();
        EXPECT_TRUE(asked.front().contains(QLatin1String("Our Family (copy)"))) << "the copy's name is said";
        QStringList listed;
        for (const OwnSetEntry& entry : ListOwnSets(Root)) listed << entry.Name;
        EXPECT_EQ(listed, r.Listed);
        ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
        if (*r.Played) {
            EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QString::fromUtf8(r.Played));
            EXPECT_EQ(h.A().OwnDeckInUse()->Set().Pairs.size(), 6u) << "the imported set is played";
        } else {
            EXPECT_EQ(h.A().OwnDeckInUse()->Set().Pairs.size(), 8u) << "the set she had stays in play";
            EXPECT_EQ(ended.front().at(0).toString(), QString()) << "nothing was imported";
        }
        h.Arena.reset();
    }
}

TEST_F(OwnSets, ExportSaysWhereTheSetWasWritten) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    SetItem(Folder)->trigger();
    const QString chosen = QDir(Sources.path()).filePath(QStringLiteral("for-grandma"));
    Room()->AskExportFile = [&](const QString&) { return chosen; };
    Command("mnuOwnExport")->trigger();
    ASSERT_TRUE(QFileInfo(chosen + QStringLiteral(".twindle")).isFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 2000)) << "the player is told the set was exported";
    EXPECT_TRUE(Notice().contains(QLatin1String("Our Family"))) << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(chosen + QStringLiteral(".twindle"))) << "it says where: " << Notice().toStdString();
}

// Removing a set deletes a parent's photos: the question's default answer, what Enter gives, is No.
TEST_F(OwnSets, RemoveSetAsksWithNoAsItsDefaultAnswer) {
    MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
    h.Open();
    SetItem(Folder)->trigger();
    QString defaultAnswer = QStringLiteral("(no question)");
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        defaultAnswer = box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("(none)");
        QTest::keyClick(box, Qt::Key_Return);
    });
    Command("mnuOwnRemove")->trigger();
    EXPECT_EQ(defaultAnswer.remove(QLatin1Char('&')), QStringLiteral("No"));
    EXPECT_TRUE(QFileInfo(QDir(Root).filePath(Folder)).isDir()) << "Enter keeps the set";
    EXPECT_NE(h.A().OwnDeckInUse(), nullptr);
}

// With no set of her own at all, the commands that work on one point her to making one.
TEST_F(OwnSets, WithNoSetsAtAllEditExportAndRemovePointToMakeASet) {
    h.Open();
    EXPECT_EQ(SetItem(Folder), nullptr);
    for (const char* command : {"mnuOwnEdit", "mnuOwnExport", "mnuOwnRemove"}) {
        SCOPED_TRACE(command);
        Command(command)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Notice().isEmpty(); }, 2000));
        EXPECT_TRUE(Notice().contains(QStringLiteral("Make a Set…"))) << Notice().toStdString();
        EXPECT_FALSE(Notice().startsWith(QLatin1String("Choose one of your own sets"))) << Notice().toStdString();
    }
}

// A set just saved in the editor, while the game plays another, is offered for play at once; a set
// she has said no to is not offered again at each later save, and the set in play is simply dealt again.
TEST_F(OwnSets, ASavedSetNotInPlayIsOfferedForPlayAtOnce) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "she plays it" : "she goes on with the built-in set");
        h.Open();
        MakeSet(Folder, QStringLiteral("Our Family"), {6, 0, 0, 0});
        QStringList asked;
        Room()->ConfirmPlay = [&](const QString& q) {
            asked << q;
            return yes;
        };
        Room()->SetSaved(Folder);
        ASSERT_EQ(asked.size(), 1) << "she is asked";
        EXPECT_TRUE(asked.front().contains(QLatin1String("\"Our Family\""))) << asked.front().toStdString();
        if (yes) {
            ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
            EXPECT_EQ(h.A().OwnDeckInUse()->Set().Name, QStringLiteral("Our Family"));
            EXPECT_EQ(Caption(), QStringLiteral("Our Family"));
        } else {
            EXPECT_EQ(h.A().OwnDeckInUse(), nullptr);
            EXPECT_EQ(Caption(), QStringLiteral("Pictures"));
        }
        Room()->SetSaved(Folder);
        EXPECT_EQ(asked.size(), 1) << "not asked again at a later save";
        h.Arena.reset();
        QDir(QDir(Root).filePath(Folder)).removeRecursively();
    }
}
