// "Who is playing?" for children who share the computer: the list of children kept in the settings
// file after every other key, the question at start with two or more of them, answered by keyboard
// or by a click, the game then recorded under the chosen child's name; never asked with fewer.
#include "tests/common/arena_harness.h"

#include "model/playerssettings.h"
#include "players/children.h"
#include "players/playersdialog.h"
#include "players/playersroom.h"
#include "players/whoisplaying.h"
#include "progress/progressroom.h"
#include "services/progressrecord.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// A settings file of the window's keys and, after them, that many children of the list.
QByteArray FileWithChildren(const QStringList& names) {
    QByteArray text = "[Game Settings]\r\nImage=4\r\nLevel=1\r\nSayTextsAloud=False\r\n";
    if (names.isEmpty()) return text;
    const char* colours[] = {"Red", "Green", "Orange", "Purple", "Pink", "Brown"};
    const char* pictures[] = {"PIC21", "PIC24", "PIC44", "PIC43", "PIC21", "PIC24"};
    text += "Children=" + QByteArray::number(names.size()) + "\r\n";
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        text += "Child" + n + "Name=" + StoredName(names[i]).toLatin1() + "\r\n";
        text += "Child" + n + "Colour=" + colours[i] + "\r\n";
        text += "Child" + n + "Picture=" + pictures[i] + "\r\n";
    }
    return text;
}

PlayersRoom& RoomOf(ArenaHarness& h) { return *PlayersRoom::Of(&h.A()); }

// The question, once the first frame is drawn; nullptr when none comes.
WhoIsPlayingDialog* Question(ArenaHarness& h) {
    (void)QTest::qWaitFor([&] { return RoomOf(h).WhoIsPlaying() && RoomOf(h).WhoIsPlaying()->isVisible(); }, 1000);
    return RoomOf(h).WhoIsPlaying();
}

// The games recorded under that name for the set in play.
size_t GamesOf(ArenaHarness& h, const QString& name) {
    auto* progress = h.A().findChild<ProgressRoom*>();
    ProgressRecord& record = progress->WaitUntilOpen();
    EXPECT_TRUE(record.WaitForWrites(10s));
    return record.Games(name, ProgressRoom::BuiltInSetName(h.A().GameInPlay().Image), false).size();
}

TEST(WhoIsPlaying, TheChildrenNamedInThePlayersDialogAreKeptAfterEveryOtherKeyAndReadBack) {
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\r\nImage=3\r\nLevel=2\r\nSayTextsAloud=False\r\n");
    h.Open();
    RoomOf(h).mnuOptPlayers_Click();
    PlayersDialog* dialog = RoomOf(h).Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ChildPickerAt(0), nullptr) << "a choice of children with none in the list";
    dialog->Count()->setValue(2);
    dialog->SeatAt(0).Name->setText(QStringLiteral("Maya"));
    dialog->SeatAt(1).Name->setText(QStringLiteral("Léa"));
    dialog->SeatAt(1).Colour->setCurrentText(QStringLiteral("Purple"));
    dialog->accept();
    ASSERT_EQ(RoomOf(h).ChildrenList().Count(), 2);
    h.A().close();
    const QByteArray file = h.ReadSettingsFile();
    const qsizetype voice = file.indexOf("SayTextsAloud="), list = file.indexOf("Children=2\r\n");
    ASSERT_GE(list, 0) << file.toStdString();
    EXPECT_GT(list, voice) << "the children are not after the other keys";
    EXPECT_GT(list, file.indexOf("Player2Computer=")) << "the children are not after the players";

    ArenaHarness next;
    next.WriteSettings(file);
    next.Open();
    const Children& read = RoomOf(next).ChildrenList();
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.At(0).Name, QStringLiteral("Maya"));
    EXPECT_EQ(read.At(1).Name, QStringLiteral("Léa"));
    EXPECT_EQ(read.At(1).Colour, QStringLiteral("Purple"));
    ASSERT_NE(Question(next), nullptr) << "two children and no question at start";
    Question(next)->reject();

    // In the Players dialog a seat takes a child from the list, name and token.
    RoomOf(next).mnuOptPlayers_Click();
    PlayersDialog* again = RoomOf(next).Dialog();
    ASSERT_NE(again, nullptr);
    QComboBox* picker = again->ChildPickerAt(0);
    ASSERT_NE(picker, nullptr) << "no seat offers the children of the list";
    const int lea = picker->findText(QStringLiteral("Léa"));
    ASSERT_GT(lea, 0);
    picker->setCurrentIndex(lea);
    emit picker->activated(lea);
    EXPECT_EQ(again->SeatAt(0).Name->text(), QStringLiteral("Léa"));
    EXPECT_EQ(again->SeatAt(0).Colour->currentText(), QStringLiteral("Purple"));
    again->reject();
}

TEST(WhoIsPlaying, AChildChoosesTheirTokenByKeyboardOrByClickAndTheGameIsRecordedUnderTheirName) {
    const std::vector<std::pair<const char*, std::function<void(WhoIsPlayingDialog&)>>> ways{
        {"by the arrow and Enter",
         [](WhoIsPlayingDialog& d) {
             QTest::keyClick(d.focusWidget(), Qt::Key_Right);
             QTest::keyClick(d.focusWidget(), Qt::Key_Return);
         }},
        {"by Tab and Space",
         [](WhoIsPlayingDialog& d) {
             QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
             QTest::keyClick(d.focusWidget(), Qt::Key_Space);
         }},
        {"by a click", [](WhoIsPlayingDialog& d) { QTest::mouseClick(d.ButtonOf(1), Qt::LeftButton); }}};
    for (const auto& [way, choose] : ways) {
        SCOPED_TRACE(way);
        ArenaHarness h;
        h.WriteSettings(FileWithChildren({QStringLiteral("Maya"), QStringLiteral("Tom"), QStringLiteral("Ana")}));
        h.Open();
        WhoIsPlayingDialog* question = Question(h);
        ASSERT_NE(question, nullptr) << "three children and no question at start";
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        EXPECT_EQ(question->windowTitle(), QStringLiteral("Who is playing?"));
        // A screen reader hears each token by the child's name; the first has the focus.
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(question->ButtonOf(i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(QAccessible::Name), QStringList({"Maya", "Tom", "Ana"})[i]);
            EXPECT_GE(question->ButtonOf(i)->iconSize().width(), 96) << "the tokens are not large";
        }
        EXPECT_EQ(question->focusWidget(), question->ButtonOf(0));
        EXPECT_TRUE(h.Screen.width() >= question->frameGeometry().width() && h.Screen.height() >= question->frameGeometry().height());
        choose(*question);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RoomOf(h).WhoIsPlaying() == nullptr; }, 1000))
            << "the question stayed after a child chose";
        ASSERT_EQ(RoomOf(h).Table().Count(), 1);
        EXPECT_EQ(RoomOf(h).Table().At(0).Name, QStringLiteral("Tom"));
        EXPECT_EQ(RoomOf(h).Table().At(0).Colour, QStringLiteral("Green")) << "Tom's token";
        h.PlayToTheEnd();
        ASSERT_EQ(h.A().GameInPlay().Status, GameStatus::GameOver);
        EXPECT_EQ(GamesOf(h, QStringLiteral("Tom")), 1u) << "the game is not in Tom's history";
        EXPECT_EQ(GamesOf(h, QStringLiteral("Player")), 0u);
    }
}

// Six children, one of them with a long name, on a small screen, with switch scanning on.
TEST(WhoIsPlaying, TheQuestionFitsASmallScreenAndFollowsSwitchScanning) {
    ArenaHarness h;
    h.Screen = QSize(800, 600);
    h.WriteSettings(FileWithChildren({"Maya", "Tom", "Ana", "Sam", "Lee", "Maximiliana Josefina"}).replace("Image=4", "Image=4\r\nScanning=True"));
    h.Open();
    WhoIsPlayingDialog* question = Question(h);
    ASSERT_NE(question, nullptr);
    question->adjustSize();
    EXPECT_LE(question->sizeHint().width(), 800);
    EXPECT_LE(question->sizeHint().height(), 600 - 40) << "six children do not fit an 800x600 screen";
    QAccessibleInterface* longest = QAccessible::queryAccessibleInterface(question->ButtonOf(5));
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(longest->text(QAccessible::Name), QStringLiteral("Maximiliana Josefina")) << "a long name is not heard whole";
    ASSERT_TRUE(question->ScanTimer().isActive()) << "switch scanning does not step over the children";
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    EXPECT_EQ(question->focusWidget(), question->ButtonOf(0));
    question->ScanStep();
    question->ScanStep();
    EXPECT_EQ(question->focusWidget(), question->ButtonOf(2));
    QTest::keyClick(question->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(RoomOf(h).Table().At(0).Name, QStringLiteral("Ana"));
}

TEST(WhoIsPlaying, NotAskedWithNoChildOrOneAndAFileWithoutThemGainsNone) {
    for (const QStringList& names : {QStringList(), QStringList{QStringLiteral("Maya")}}) {
        SCOPED_TRACE(std::to_string(names.size()) + " children in the list");
        ArenaHarness h;
        const QByteArray file = FileWithChildren(names);
        h.WriteSettings(file);
        h.Open();
        QTest::qWait(100);
        EXPECT_EQ(RoomOf(h).WhoIsPlaying(), nullptr) << "asked who is playing";
        EXPECT_EQ(RoomOf(h).ChildrenList().Count(), names.size());
        h.A().close();
        if (names.isEmpty())
            EXPECT_FALSE(h.ReadSettingsFile().contains("Child")) << "a player without a list gained the list's keys";
        else
            EXPECT_TRUE(h.ReadSettingsFile().contains(file.mid(file.indexOf("Children=")))) << "the list did not come back byte for byte: " << h.ReadSettingsFile().toStdString();
    }
}

} // namespace
