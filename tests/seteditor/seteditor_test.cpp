// The own-set editor on the offscreen platform: a set made from files, saved, edited and saved
// again with nothing lost; what Save says when the set is not ready; and saves that fail half-way.
#include "seteditor/seteditor.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "sets/wordtile.h"
#include "tests/common/testname.h"
#include "tests/sets/setfiles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sndfile.h>

// These printers stand outside the anonymous namespace so that GoogleTest finds them by the
// argument's type and shows readable text when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const OwnCard& card, std::ostream* os) {
    *os << "{" << int(card.Kind) << ", \"" << card.Text.toStdString() << "\", \"" << card.Name.toStdString() << "\"}";
}

namespace {

class Editor : public ::testing::Test {
public:
    QTemporaryDir files, sets;
    QString File(const QString& name) const { return files.filePath(name); }
    // A folder inside the temporary one that the fixture does not create. A test can so tell
    // whether the editor wrote anything there.
    QString Root() const { return sets.filePath("sets"); }

    // n photos, each a different colour so that no two cards look alike.
    QStringList Photos(int n, const QString& prefix = "photo") {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            QImage img(300, 200, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 360 / (n + 1), 200, 220));
            paths << files.filePath(QStringLiteral("%1_%2.png").arg(prefix).arg(i + 1));
            WriteFile(paths.back(), PngBytes(img));
        }
        return paths;
    }
    QString Tone(const QString& name, double seconds = 0.5) {
        const QString path = files.filePath(name);
        WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, seconds);
        return path;
    }
    static void Drop(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the editor refuses a drop of files";
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    static void Select(SetEditor& editor, const QString& captionStart) {
        for (int i = 0; i < editor.cardList->count(); ++i)
            if (editor.cardList->item(i)->text().startsWith(captionStart)) {
                editor.cardList->setCurrentRow(i);
                return;
            }
        FAIL() << "no card " << captionStart.toStdString();
    }
    // Chooses the partner by keyboard, as a player does in the closed list.
    static void ChoosePartner(SetEditor& editor, const QString& captionStart) {
        QComboBox* box = editor.partnerBox;
        box->setFocus();
        while (box->currentIndex() > 0) QTest::keyClick(box, Qt::Key_Up);
        for (int guard = 0; guard < box->count() && !box->currentText().startsWith(captionStart); ++guard)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_TRUE(box->currentText().startsWith(captionStart)) << "no partner " << captionStart.toStdString();
    }
    static QStringList Captions(const SetEditor& editor) {
        QStringList out;
        for (int i = 0; i < editor.cardList->count(); ++i) out << editor.cardList->item(i)->text();
        return out;
    }
};

TEST_F(Editor, MakesASetFromFilesThenEditsItAndSavesItBackWithNothingLost) {
    SetEditor editor(Root());
    editor.show();
    QSignalSpy saved(&editor, &SetEditor::Saved);
    Drop(&editor, Photos(6));
    editor.AddFiles({Tone("meow.wav")});
    QTest::keyClicks(editor.wordEdit, "cat");
    QTest::keyClick(editor.wordEdit, Qt::Key_Return);
    ASSERT_EQ(editor.cardList->count(), 8);
    EXPECT_EQ(editor.messageLabel->text(), "8 pairs so far.") << "Enter in the word field did more than add the word";

    // The photo's spoken name defaults to its cleaned-up file name and is typed over.
    Select(editor, "Picture card: photo 1");
    editor.cardNameEdit->selectAll();
    QTest::keyClicks(editor.cardNameEdit, "Granny");
    Select(editor, "Word card: cat");
    ChoosePartner(editor, "Sound card: meow");
    QTest::keyClicks(editor.descriptionEdit, "Find the cat you hear");
    QTest::keyClicks(editor.setNameEdit, "Our family");
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1) << editor.messageLabel->text().toStdString();
    EXPECT_TRUE(editor.isVisible());
    const QString folder = saved.at(0).at(0).toString();
    EXPECT_EQ(folder, "our-family");

    const LoadedSet made = LoadOwnSet(Root() + "/" + folder);
    ASSERT_TRUE(made.Set) << made.Error.toStdString();
    EXPECT_EQ(made.Set->Name, "Our family");
    ASSERT_EQ(made.Set->Pairs.size(), 7u);
    EXPECT_EQ(made.Set->Pairs[0].Cards[0].Name, "Granny");
    EXPECT_EQ(made.Set->Pairs[5].Cards[0].Name, "photo 6");
    // The Type pair holds its cards in the list's order.
    const OwnPair& typed = made.Set->Pairs[6];
    ASSERT_EQ(typed.Cards.size(), 2u);
    EXPECT_EQ(typed.Cards[0].Kind, OwnCardKind::Sound);
    EXPECT_EQ(typed.Cards[0].Name, "meow");
    EXPECT_EQ(typed.Cards[1], (OwnCard{OwnCardKind::Word, "cat", "cat"}));
    EXPECT_EQ(typed.Description, "Find the cat you hear");
    const QByteArray sound = ReadFile(Root() + "/" + folder + "/" + SoundFileName(typed.Cards[0].Text));
    ASSERT_FALSE(sound.isEmpty());

    // Edit: the list reads back as it was made; remove a photo by Delete, save again.
    SetEditor edit(Root(), folder);
    edit.show();
    QSignalSpy savedAgain(&edit, &SetEditor::Saved);
    EXPECT_EQ(Captions(edit), Captions(editor));
    EXPECT_EQ(edit.setNameEdit->text(), "Our family");
    Select(edit, "Picture card: photo 2");
    edit.cardList->setFocus();
    QTest::keyClick(edit.cardList, Qt::Key_Delete);
    ASSERT_EQ(edit.cardList->count(), 7);
    QTest::keyClick(edit.saveButton, Qt::Key_Space);
    ASSERT_EQ(savedAgain.count(), 1) << edit.messageLabel->text().toStdString();
    EXPECT_EQ(savedAgain.at(0).at(0).toString(), folder);

    const LoadedSet again = LoadOwnSet(Root() + "/" + folder);
    ASSERT_TRUE(again.Set) << again.Error.toStdString();
    OwnSet expected = *made.Set;
    expected.Pairs.erase(expected.Pairs.begin() + 1);
    EXPECT_EQ(*again.Set, expected);
    EXPECT_EQ(ReadFile(Root() + "/" + folder + "/" + SoundFileName(typed.Cards[0].Text)), sound) << "the sound changed on save";
    const QStringList left = QDir(Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{folder}) << "a save left a staging folder";
    QStringList wanted = OwnSetFiles(*again.Set);
    wanted.sort();
    EXPECT_EQ(QDir(Root() + "/" + folder).entryList(QDir::Files, QDir::Name), wanted) << "the removed photo's files are still in the set";
}

TEST_F(Editor, AnEditSavedAsItCameGivesTheSameSetByteForByte) {
    // A set made elsewhere: an icon that is no card's, a described Direct pair, a sound pair.
    const QString folder = Root() + "/shared";
    ASSERT_TRUE(QDir().mkpath(folder));
    OwnSet set{"Shared set", "badge", {}};
    const QStringList photos = Photos(7);
    ASSERT_EQ(PreparePicture(photos[6], folder, "badge"), "");
    for (int i = 0; i < 5; ++i) {
        const QString stem = QStringLiteral("card_%1").arg(i);
        ASSERT_EQ(PreparePicture(photos[i], folder, stem), "");
        set.Pairs.push_back({{{OwnCardKind::Picture, stem, QStringLiteral("Card %1").arg(i)}}, i == 2 ? "the middle one" : ""});
    }
    ASSERT_EQ(PrepareSound(Tone("moo.wav"), folder, "moo"), "");
    set.Pairs.push_back({{{OwnCardKind::Word, "Kuh", "Kuh"}, {OwnCardKind::Sound, "moo", "a cow"}}, "What the cow says"});
    WriteFile(folder + "/" + OwnManifestFile, WriteManifest(set));
    ASSERT_TRUE(LoadOwnSet(folder).Set) << LoadOwnSet(folder).Error.toStdString();
    const QStringList before = TreeOf(Root());
    QMap<QString, QByteArray> bytes;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) bytes.insert(f, ReadFile(folder + "/" + f));

    SetEditor edit(Root(), "shared");
    ASSERT_TRUE(edit.SaveSet()) << edit.messageLabel->text().toStdString();
    EXPECT_EQ(TreeOf(Root()), before);
    for (auto it = bytes.begin(); it != bytes.end(); ++it)
        EXPECT_EQ(ReadFile(folder + "/" + it.key()), it.value()) << it.key().toStdString() << " changed";
}

TEST_F(Editor, KeepsACardsPlaceNameAndPartnerWhenItIsMovedByKeyboard) {
    SetEditor editor(Root());
    editor.show();
    editor.AddFiles(Photos(2));
    editor.wordEdit->setText("dog");
    QTest::mouseClick(editor.addWordButton, Qt::LeftButton);
    Select(editor, "Word card: dog");
    ChoosePartner(editor, "Picture card: photo 1");
    editor.cardList->setFocus();
    QTest::keyClick(editor.cardList, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(editor.cardList, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(editor.cardList, Qt::Key_Up, Qt::ControlModifier); // already first: stays
    const QStringList expected{"Word card: dog, paired with picture card: photo 1",
                               "Picture card: photo 1, paired with word card: dog", "Picture card: photo 2"};
    EXPECT_EQ(Captions(editor), expected);
    EXPECT_EQ(editor.cardList->currentRow(), 0) << "the moved card is no longer the chosen one";
    // The screen reader reads each card's kind and name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(editor.cardList);
    ASSERT_NE(list, nullptr);
    QStringList read;
    for (int i = 0; i < list->childCount(); ++i) read << list->child(i)->text(QAccessible::Name);
    EXPECT_EQ(read, expected);
    QTest::mouseClick(editor.downButton, Qt::LeftButton);
    EXPECT_EQ(Captions(editor).at(1), expected.at(0));
    // A Type pair is one pair: three cards, two pairs.
    EXPECT_EQ(editor.Draft().PairCount(), 2);
    // Parting the pair again leaves two Direct pairs.
    ChoosePartner(editor, "None");
    EXPECT_EQ(editor.Draft().PairCount(), 3);
}

// One way for a set to be unfit for saving, and the message that must answer it.
struct RefusalCase {
    const char* what;
    // Gets the fixture as well as the editor, so that a case can make photos and other files in
    // the test's own temporary folder.
    std::function<void(SetEditor&, Editor&)> make;
    const char* message; // what the player is told, at its start
};

// Editor already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Refusals : public Editor, public ::testing::WithParamInterface<RefusalCase> {};

// Shows the case's name in a failure, as the struct holds a function that cannot be printed
// usefully.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

TEST_P(Refusals, SaySoAndKeepTheDialogOpenWithNothingWritten) {
    const RefusalCase& c = GetParam();
    SetEditor editor(Root());
    editor.show();
    QSignalSpy saved(&editor, &SetEditor::Saved);
    editor.setNameEdit->setText("Toys");
    c.make(editor, *this);
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.messageLabel->text().startsWith(QString::fromUtf8(c.message))) << editor.messageLabel->text().toStdString();
    EXPECT_EQ(TreeOf(Root()), QStringList{}) << "a refused save wrote into the sets folder";
    EXPECT_TRUE(ListOwnSets(Root()).empty());
}

const RefusalCase RefusalCases[] = {
    {"no name", [](SetEditor& e, Editor& t) { e.AddFiles(t.Photos(6)); e.setNameEdit->clear(); }, "The set needs a name"},
    {"a name of spaces", [](SetEditor& e, Editor& t) { e.AddFiles(t.Photos(6)); e.setNameEdit->setText("   "); }, "The set needs a name"},
    {"no cards", [](SetEditor&, Editor&) {}, "6 more pairs for the smallest board"},
    {"two pictures", [](SetEditor& e, Editor& t) { e.AddFiles(t.Photos(2)); }, "4 more pairs for the smallest board"},
    {"five pictures", [](SetEditor& e, Editor& t) { e.AddFiles(t.Photos(5)); }, "1 more pair for the smallest board"},
    {"six cards paired into three",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         for (int i = 0; i < 3; ++i) e.Draft().SetPartner(e.Draft().Cards()[size_t(2 * i)].Id, e.Draft().Cards()[size_t(2 * i + 1)].Id);
     },
     "3 more pairs for the smallest board"},
    {"sixty-one pairs", [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         for (int i = 0; i < 55; ++i) e.Draft().AddWord(QString::number(i));
     },
     "1 pair too many: a set holds at most 60"},
    {"an unreadable picture",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         WriteFile(t.File("broken.jpg"), "not a picture at all");
         e.AddFiles({t.File("broken.jpg")});
     },
     "This picture could not be read: broken.jpg is not a picture Twindle can read"},
    {"a sound that is not one",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         WriteFile(t.File("hello.mp3"), QByteArray(4000, 'x'));
         e.AddFiles({t.File("hello.mp3")});
     },
     "This sound could not be read: hello.mp3 is not a sound Twindle can read"},
    {"a picture whose spoken name is cleared",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         e.cardNameEdit->selectAll();
         QTest::keyClick(e.cardNameEdit, Qt::Key_Delete);
     },
     "Card 6, a picture, needs a spoken name"},
    {"a spoken name of one letter under 20,000 marks set past the field",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         e.Draft().SetName(e.Draft().Cards()[2].Id, "a" + QString(20000, QChar(0x0336)));
     },
     "Pair 3, card 1's spoken name is longer than 60 characters"},
    {"a recording at 1 Hz",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         e.Draft().AddRecording(std::vector<short>(8, 100), 1, "hum");
     },
     "This sound could not be read: the recording "},
    {"a recording at 200 kHz",
     [](SetEditor& e, Editor& t) {
         e.AddFiles(t.Photos(6));
         e.Draft().AddRecording(std::vector<short>(20000, 100), 200000, "hum");
     },
     "This sound could not be read: the recording "},
};

// Sound files a parent may choose that the game cannot play as they are: refused as they are added.
TEST_F(Editor, SoundFilesOutsideWhatTheGamePlaysAreRefusedAsTheyAreAdded) {
    const std::pair<const char*, QByteArray> cases[]{
        {"hum-1hz.wav", WaveImage(1, 1, 16, 5)},
        {"hum-2hz.wav", WaveImage(2, 1, 16, 10)},
        {"hum-3999hz.wav", WaveImage(3999, 1, 16, 2000)},
        {"hum-200khz.wav", WaveImage(200000, 1, 16, 20000)},
        {"hum-long.wav", WaveImage(8000, 1, 16, 8000 * 11)},
    };
    for (const auto& [file, image] : cases) {
        SCOPED_TRACE(file);
        SetEditor editor(Root());
        WriteFile(File(file), image);
        editor.AddFiles({File(file)});
        ASSERT_EQ(editor.Draft().Cards().size(), 1u);
        EXPECT_TRUE(editor.Draft().Cards()[0].Problem.startsWith(QString::fromLatin1(file)))
            << "the sound was taken: " << editor.Draft().Cards()[0].Problem.toStdString();
    }
}

// The editor's text fields hold what a set may hold: a letter under thousands of marks pasted in
// is not taken whole, while words of accented letters and emoji as long as a reader allows are.
TEST_F(Editor, TextFieldsTakeLongAccentedTextButNotALetterUnderThousandsOfMarks) {
    SetEditor editor(Root());
    editor.AddFiles(Photos(1));
    struct Field {
        const char* what;
        QLineEdit* field;
        OwnSetLimits::TextLimit limit;
    };
    const QString struck = "a" + QString(20000, QChar(0x0336));
    const QString families = QString::fromUtf8("👨‍👩‍👧");
    for (const Field& f : {Field{"the set's name", editor.setNameEdit, OwnSetLimits::SetNameLimit},
                           Field{"the word", editor.wordEdit, OwnSetLimits::WordLimit},
                           Field{"the spoken name", editor.cardNameEdit, OwnSetLimits::SpokenNameLimit},
                           Field{"the pair's description", editor.descriptionEdit, OwnSetLimits::DescriptionLimit}}) {
        SCOPED_TRACE(f.what);
        f.field->clear();
        f.field->insert(struck);
        EXPECT_LE(f.field->text().toUcs4().size(), f.limit.CodePoints) << "the field took a letter under 20,000 marks";
        f.field->clear();
        const QString longest = families.repeated(f.limit.Characters);
        f.field->insert(longest);
        EXPECT_EQ(f.field->text(), longest) << "the field cut short a text a set may hold";
    }
}


// "Saved" stands only while the set is as it was saved: any later change puts it away.
TEST_F(Editor, SaysSavedOnlyWhileNothingHasChangedSinceTheSave) {
    struct Change {
        const char* what;
        std::function<void(SetEditor&)> make;
    };
    const Change changes[]{
        {"the set's name typed on", [](SetEditor& e) { QTest::keyClicks(e.setNameEdit, "!"); }},
        {"a card's spoken name typed on", [](SetEditor& e) { QTest::keyClicks(e.cardNameEdit, "x"); }},
        {"the pair's description typed", [](SetEditor& e) { QTest::keyClicks(e.descriptionEdit, "red"); }},
        {"a card removed", [](SetEditor& e) { QTest::mouseClick(e.removeButton, Qt::LeftButton); }},
        {"a card moved", [](SetEditor& e) { QTest::mouseClick(e.upButton, Qt::LeftButton); }},
        {"a card paired", [](SetEditor& e) {
             Select(e, "Picture card: photo 2");
             ChoosePartner(e, "Picture card: photo 1");
             emit e.partnerBox->activated(e.partnerBox->currentIndex());
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        SetEditor editor(root.filePath("sets"));
        editor.show();
        editor.AddFiles(Photos(7));
        editor.setNameEdit->setText("Toys");
        ASSERT_TRUE(editor.SaveSet()) << editor.messageLabel->text().toStdString();
        ASSERT_TRUE(editor.messageLabel->text().startsWith("Saved")) << editor.messageLabel->text().toStdString();
        c.make(editor);
        EXPECT_FALSE(editor.messageLabel->text().startsWith("Saved")) << "after the change the editor still says "
                                                                      << editor.messageLabel->text().toStdString();
        EXPECT_FALSE(editor.saveButton->accessibleDescription().startsWith("Saved")) << "the screen reader is still told Saved";
    }
}


// A field whose text is as long as a set allows says so under itself and to the screen reader,
// as soon as the last character that fits is typed, and again when more is refused.
TEST_F(Editor, AFieldAtItsLimitSaysSoUnderItselfAndToTheScreenReader) {
    SetEditor editor(Root());
    editor.AddFiles(Photos(1));
    editor.show();
    struct Field {
        const char* what;
        QLineEdit* field;
        int characters;
    };
    for (const Field& f : {Field{"the set's name", editor.setNameEdit, OwnSetLimits::MaxSetName},
                           Field{"the word", editor.wordEdit, OwnSetLimits::MaxWord},
                           Field{"the spoken name", editor.cardNameEdit, OwnSetLimits::MaxSpokenName},
                           Field{"the pair's description", editor.descriptionEdit, OwnSetLimits::MaxDescription}}) {
        SCOPED_TRACE(f.what);
        const QString number = QString::number(f.characters);
        f.field->setFocus();
        f.field->clear();
        const QString described = f.field->accessibleDescription();
        QTest::keyClicks(f.field, QString(f.characters - 1, 'a'));
        auto told = [&] {
            for (const QLabel* l : editor.findChildren<QLabel*>())
                if (l->isVisible() && l != editor.messageLabel && l->text().contains(number)) return l;
            return static_cast<const QLabel*>(nullptr);
        };
        EXPECT_EQ(told(), nullptr) << "the limit is told before it is reached";
        QTest::keyClicks(f.field, "b");
        ASSERT_EQ(f.field->text().size(), f.characters);
        const QLabel* note = told();
        ASSERT_NE(note, nullptr) << "nothing says that the text is as long as it can be";
        const QRect fieldAt(f.field->mapTo(&editor, QPoint(0, 0)), f.field->size());
        const QRect noteAt(note->mapTo(&editor, QPoint(0, 0)), note->size());
        EXPECT_NEAR(noteAt.top(), fieldAt.bottom(), 12) << "the note is not under its field";
        EXPECT_TRUE(noteAt.left() < fieldAt.right() && noteAt.right() > fieldAt.left()) << "the note is not under its field";
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(f.field);
        EXPECT_TRUE(reader->text(QAccessible::Description).contains(note->text()))
            << "the screen reader is not told: " << reader->text(QAccessible::Description).toStdString();
        QTest::keyClicks(f.field, "c");
        EXPECT_EQ(f.field->text().size(), f.characters) << "the field took more than a set holds";
        EXPECT_NE(told(), nullptr);
        QTest::keyClick(f.field, Qt::Key_Backspace);
        EXPECT_EQ(told(), nullptr) << "the note stays once the text is shorter";
        EXPECT_EQ(reader->text(QAccessible::Description), described) << "the screen reader is still told of the limit";
    }
}


// While a word is typed, the editor shows its tile as the board will show it face up.
TEST_F(Editor, ShowsAWordsTileAsItIsTyped) {
    SetEditor editor(Root());
    editor.show();
    auto shown = [&](const QString& word) {
        const QImage want = DrawWordTile(word, OwnTileSizes[0]).convertToFormat(QImage::Format_RGB32);
        for (const QLabel* l : editor.findChildren<QLabel*>()) {
            const QPixmap face = l->pixmap();
            if (l->isVisible() && !face.isNull() && face.toImage().convertToFormat(QImage::Format_RGB32) == want) return true;
        }
        return false;
    };
    for (const char* word : {"cat", "hippopotamus", "Twenty four letters long"}) {
        SCOPED_TRACE(word);
        editor.wordEdit->clear();
        QTest::keyClicks(editor.wordEdit, QString::fromUtf8(word));
        EXPECT_TRUE(shown(QString::fromUtf8(word))) << "the editor does not show the word's tile as it is typed";
    }
}

// TestName turns each description into a name GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Save, Refusals, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return TestName(info.param.what); });

TEST_F(Editor, EveryControlHasAMnemonicOfItsOwnAndANameForTheScreenReader) {
    SetEditor editor(Root());
    QMap<QChar, QString> taken;
    // Takes the letter after the ampersand, in lower case because Alt with S or s is the same
    // shortcut. Text without one, or with one at the very end, has no shortcut and is passed over.
    auto mnemonic = [&](const QString& text) {
        const qsizetype at = text.indexOf('&');
        if (at < 0 || at + 1 >= text.size()) return;
        const QChar key = text.at(at + 1).toLower();
        EXPECT_FALSE(taken.contains(key)) << "Alt+" << QString(key).toStdString() << " is both " << taken.value(key).toStdString()
                                          << " and " << text.toStdString();
        taken.insert(key, text);
    };
    for (const QAbstractButton* b : editor.findChildren<QAbstractButton*>()) mnemonic(b->text());
    for (const QLabel* l : editor.findChildren<QLabel*>()) {
        // A label without a buddy has no field to move the focus to, so its text is not counted.
        if (!l->buddy()) continue;
        mnemonic(l->text());
        // A field is read by its label's name, or its own.
        const QString name = QAccessible::queryAccessibleInterface(l->buddy())->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << l->text().toStdString();
    }
    // Keeps the test from passing when the search finds few controls or none.
    EXPECT_GE(taken.size(), 12);
}

TEST_F(Editor, TabGoesFromTheNameOverTheCardsAndTheirToolsToSave) {
    SetEditor editor(Root());
    editor.AddFiles(Photos(1));
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.setNameEdit->setFocus();
    const std::vector<QWidget*> expected{editor.setNameEdit,    editor.cardList,       editor.addPicturesButton,
                                         editor.wordEdit,       editor.addWordButton,  editor.addSoundButton,
                                         editor.recordButton,   editor.removeButton,   editor.upButton,
                                         editor.downButton,     editor.cardNameEdit,   editor.partnerBox,
                                         editor.descriptionEdit, editor.saveButton};
    std::vector<QWidget*> seen{QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    auto names = [](const std::vector<QWidget*>& ws) {
        std::string out;
        for (QWidget* w : ws)
            out += (w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString() : "nothing") + " / ";
        return out;
    };
    EXPECT_EQ(names(seen), names(expected));
}

TEST_F(Editor, EscapeWithUnsavedCardsAsksBeforeClosing) {
    SetEditor editor(Root());
    editor.show();
    // Nothing added yet: Escape closes at once.
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    editor.show();
    editor.AddFiles(Photos(1));
    for (const auto& [button, staysOpen] : {std::pair{QMessageBox::Cancel, true}, std::pair{QMessageBox::Discard, false}}) {
        SCOPED_TRACE(staysOpen ? "Cancel" : "Discard");
        bool asked = false;
        QTimer::singleShot(0, [&, button = button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            asked = true;
            box->button(button)->click();
        });
        QTest::keyClick(editor.cardList, Qt::Key_Escape);
        EXPECT_TRUE(asked);
        EXPECT_EQ(editor.isVisible(), staysOpen);
    }
}

TEST_F(Editor, TakesAPhonesHeicPhotosAsPictures) {
    SetEditor editor(Root());
    for (const char* name : {"granny.heic", "garden.HEIF"}) WriteFile(files.filePath(name), HeicBytes(RedSquareOnBlue(400, 300)));
    editor.AddFiles({files.filePath("granny.heic"), files.filePath("garden.HEIF")});
    EXPECT_EQ(Captions(editor), (QStringList{"Picture card: granny", "Picture card: garden"}));
    EXPECT_FALSE(editor.messageLabel->text().contains("neither")) << editor.messageLabel->text().toStdString();
}

TEST_F(Editor, NamesAnUnreadableFileAsSoonAsItIsAddedAndShowsItAsBroken) {
    SetEditor editor(Root());
    WriteFile(files.filePath("holiday.png"), "truncated");
    editor.AddFiles({files.filePath("holiday.png"), files.filePath("notes.txt")});
    EXPECT_TRUE(editor.messageLabel->text().contains("holiday.png")) << editor.messageLabel->text().toStdString();
    EXPECT_TRUE(editor.messageLabel->text().contains("notes.txt is neither a picture nor a sound"));
    EXPECT_EQ(Captions(editor), QStringList{"Picture card: holiday (could not be read)"});
}

TEST_F(Editor, AnEditWhoseSaveFailsHalfWayLeavesTheOldSetAsItWas) {
    {
        SetEditor editor(Root());
        editor.AddFiles(Photos(6));
        editor.AddFiles({Tone("bark.flac")});
        editor.setNameEdit->setText("Pets");
        ASSERT_TRUE(editor.SaveSet()) << editor.messageLabel->text().toStdString();
    }
    const QString folder = Root() + "/pets";
    const QStringList before = TreeOf(Root());
    const QByteArray manifest = ReadFile(folder + "/" + OwnManifestFile);

    SetEditor edit(Root(), "pets");
    edit.AddFiles(Photos(2, "more"));
    edit.AddFiles({Tone("purr.wav")});
    edit.setNameEdit->setText("Pets and more");
    // The new sound's prepared file goes before Save copies it: the save stops after copying others.
    const DraftCard& purr = edit.Draft().Cards().back();
    ASSERT_TRUE(QFile::remove(purr.Folder + "/" + SoundFileName(purr.Stem)));
    QSignalSpy saved(&edit, &SetEditor::Saved);
    EXPECT_FALSE(edit.SaveSet());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(edit.messageLabel->text().startsWith("The set could not be saved")) << edit.messageLabel->text().toStdString();
    EXPECT_EQ(TreeOf(Root()), before);
    EXPECT_EQ(ReadFile(folder + "/" + OwnManifestFile), manifest);
    ASSERT_EQ(ListOwnSets(Root()).size(), 1u);
    EXPECT_EQ(ListOwnSets(Root())[0].Name, "Pets");
}

TEST_F(Editor, ASetThatCannotBeReadSaysWhyInsteadOfOpeningEmpty) {
    QDir().mkpath(Root() + "/damaged");
    WriteFile(Root() + "/damaged/manifest.json", "{ not json");
    SetEditor edit(Root(), "damaged");
    EXPECT_TRUE(edit.messageLabel->text().startsWith("This set cannot be edited: The manifest is not readable JSON"))
        << edit.messageLabel->text().toStdString();
}

// Save puts the new set where the old one was and removes only the old set's own files: a set
// folder that is a link to the parent's photos is never emptied, and her notes and originals in
// a set's folder are still there after the save.
TEST_F(Editor, ASaveKeepsWhatIsNotTheSetsInItsFolder) {
    struct Row {
        const char* Case;
        bool Linked;
    };
    for (const Row& r : {Row{"the set's folder is a link to the parent's photos", true},
                         Row{"the set's folder holds the parent's notes", false}}) {
        SCOPED_TRACE(r.Case);
        {
            SetEditor editor(Root());
            editor.AddFiles(Photos(6));
            editor.setNameEdit->setText("Pets");
            ASSERT_TRUE(editor.SaveSet()) << editor.messageLabel->text().toStdString();
        }
        const QString folder = Root() + "/pets";
        const QString photos = files.filePath("Photos");
        QString kept = folder;
        if (r.Linked) {
            ASSERT_TRUE(QDir().rename(folder, photos));
            ASSERT_TRUE(QFile::link(photos, folder));
            kept = photos;
        }
        WriteFile(kept + "/notes.txt", "Grandma's birthday");
        QDir().mkpath(kept + "/originals");
        WriteFile(kept + "/originals/beach.jpg", "a photo");

        SetEditor edit(Root(), "pets");
        edit.AddFiles(Photos(2, "more"));
        const bool saved = edit.SaveSet();
        EXPECT_TRUE(QFileInfo::exists(kept + "/notes.txt")) << "the parent's notes were deleted";
        EXPECT_TRUE(QFileInfo::exists(kept + "/originals/beach.jpg")) << "her originals were deleted";
        if (r.Linked) {
            EXPECT_FALSE(saved) << "a set folder that is a link was replaced";
            EXPECT_TRUE(edit.messageLabel->text().contains("link")) << edit.messageLabel->text().toStdString();
            EXPECT_TRUE(LoadOwnSet(photos).Set.has_value()) << "the set the link points to was damaged";
        } else {
            ASSERT_TRUE(saved) << edit.messageLabel->text().toStdString();
            const LoadedSet again = LoadOwnSet(folder);
            ASSERT_TRUE(again.Set) << again.Error.toStdString();
            EXPECT_EQ(again.Set->Pairs.size(), 8u);
        }
        EXPECT_EQ(QDir(Root()).entryList({".staging-*"}, QDir::AllEntries | QDir::Hidden), QStringList()) << "a staging folder was left";
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(photos).removeRecursively();
    }
}

} // namespace

namespace {

// While a word is typed, the editor warns under the field, and tells a screen reader, when the word
// will be drawn smaller on its tile than a child reads at a glance; a word that reads well is not
// warned of.
TEST_F(Editor, WarnsWhileTypingWhenAWordWillBeSmallOnItsTile) {
    SetEditor editor(Root());
    editor.show();
    struct Row {
        const char* word;
        bool small;
    };
    const Row rows[] = {{"cat", false},
                        {"hippopotamus", false},
                        {"WWW WWW WWW WWW WWW WWW", true},
                        {"dog", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        const QString word = QString::fromUtf8(r.word);
        const WordTileLayout layout = LayOutWordTile(word, OwnTileSizes.front());
        ASSERT_EQ(layout.pixelSize < WordTileReadingSize(OwnTileSizes.front()), r.small) << "the case is as named";
        editor.wordEdit->clear();
        QTest::keyClicks(editor.wordEdit, word);
        EXPECT_EQ(editor.wordSmallNote->isVisible(), r.small);
        EXPECT_EQ(editor.wordEdit->accessibleDescription().contains(QLatin1String("will be small on its tile")), r.small)
            << editor.wordEdit->accessibleDescription().toStdString();
    }
    EXPECT_EQ(editor.wordSmallNote->text(), QStringLiteral("This word will be small on its tile: a shorter word reads better."));
}

} // namespace
