// The settings step of start-up and the save at close, through a real settings file.
#include "tests/common/arena_harness.h"

#include "services/settings.h"
#include "arena/frmhelp.h"
#include "arena/controls/labelcontrol.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// Follows the player's choices from the settings file into the game and back. A test writes the
// file before Open, because start-up is when it is read, then checks the game's fields, captions
// and menu marks. The closing tests change choices through the menu, close the window and read the
// file again, also checking that the save and the sound's stop come before the closing notice. The
// last group starts from codes that no menu item offers and plays on, to show that the game
// survives them and that valid choices restore it.
struct Startup {
    const char* Case;
    const char* File;   // nullptr: no settings file at all
    int16_t Image, Level, Strategy;
    bool Scoring, Sound;
    const char* ImageCaption;
    const char* ScoreCaption;
    const char* SoundCaption;
    const char* StrategyCaption;
    std::vector<int16_t> Checked;
};
// Without this GoogleTest would print the parameter's raw bytes in a failure message.
void PrintTo(const Startup& c, std::ostream* os) { *os << c.Case; }

class SettingsStep : public ::testing::TestWithParam<Startup> {};

TEST_P(SettingsStep, StartUpPutsTheStoredChoicesIntoTheGameAndShowsThem) {
    const Startup& c = GetParam();
    ArenaHarness h;
    if (c.File) h.WriteSettings(c.File);
    h.Open();
    const Game& g = h.A().ThisGame;
    EXPECT_EQ(g.Image, c.Image);
    EXPECT_EQ(g.Level, c.Level);
    EXPECT_EQ(g.Strategy, c.Strategy);
    EXPECT_EQ(g.ShowScore, c.Scoring);
    EXPECT_EQ(g.Sound, c.Sound);
    // Speed is not among the stored keys, so every case expects the same 500.
    EXPECT_EQ(g.Speed, 500);
    EXPECT_EQ(h.Label(QStringLiteral("lblImage"))->Caption(), QString::fromLatin1(c.ImageCaption));
    EXPECT_EQ(h.Label(QStringLiteral("lblShowScore"))->Caption(), QString::fromLatin1(c.ScoreCaption));
    EXPECT_EQ(h.Label(QStringLiteral("lblSound"))->Caption(), QString::fromLatin1(c.SoundCaption));
    EXPECT_EQ(h.Label(QStringLiteral("lblStrategy"))->Caption(), QString::fromLatin1(c.StrategyCaption));
    for (const int16_t n : {11, 12, 13, 14, 15, 21, 22, 23, 32, 33, 41, 42}) {
        const bool expected = std::find(c.Checked.begin(), c.Checked.end(), n) != c.Checked.end();
        EXPECT_EQ(h.A().MenuItem(n)->isChecked(), expected) << "menu item " << n;
    }
}

// Image=9, Level=7 and Strategy=5 reach the game's fields as read, but the captions and check
// marks stay at the design: Pictures, with 14, 21 and 41 checked. Text that is no number, such as
// Image=abc, gives the field its design value instead, here 4. Section and key names match in any
// case, and SOUND=0 reads as False.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStep,
    ::testing::Values(
        Startup{"NoFileGivesTheDesign", nullptr, 4, 1, 1, true, true, "Pictures", "Scoring", "Sound On", "Direct", {14, 21, 32, 33, 41}},
        Startup{"EveryKeyAsStored", "[Game Settings]\nImage=5\nLevel=3\nStrategy=2\nScoring=True\nSound=False\n", 5, 3, 2, true,
                false, "Sound", "Scoring", "Silent", "Type", {15, 23, 32, 42}},
        Startup{"TrailingBlanksAreNotPartOfAValue", "[Game Settings]\nLevel=2   \nImage = 1 \n", 1, 2, 1, true, true, "Alphabet",
                "Scoring", "Sound On", "Direct", {11, 22, 32, 33, 41}},
        Startup{"ScoringFalseTurnsTheScoreMarkOff", "[Game Settings]\nScoring=False\n", 4, 1, 1, false, true, "Pictures",
                "Not Scoring", "Sound On", "Direct", {14, 21, 33, 41}},
        Startup{"LevelOneWithScoringOnIsRestoredAsRead", "[Game Settings]\nLevel=1\nScoring=True\n", 4, 1, 1, true, true,
                "Pictures", "Scoring", "Sound On", "Direct", {14, 21, 32, 33, 41}},
        Startup{"BooleansIgnoreCaseAndTakeNumbers", "[game settings]\nscoring=false\nSOUND=0\n", 4, 1, 1, false, false,
                "Pictures", "Not Scoring", "Silent", "Direct", {14, 21, 41}},
        Startup{"CodesOutOfRangeAreKeptButNotShown", "[Game Settings]\nImage=9\nLevel=7\nStrategy=5\n", 9, 7, 5, true, true,
                "Pictures", "Scoring", "Sound On", "Direct", {14, 21, 32, 33, 41}},
        Startup{"AByteOrderMarkBeforeTheSectionIsSkipped", "\xEF\xBB\xBF[Game Settings]\r\nImage=1\r\nLevel=2\r\n", 1, 2, 1,
                true, true, "Alphabet", "Scoring", "Sound On", "Direct", {11, 22, 32, 33, 41}},
        Startup{"GarbageGivesTheDesign", "[Game Settings]\nImage=abc\nLevel=\nStrategy=two\nScoring=maybe\nSound=?\n", 4, 1, 1,
                true, true, "Pictures", "Scoring", "Sound On", "Direct", {14, 21, 32, 33, 41}}),
    [](const auto& info) { return std::string(info.param.Case); });

// Level One in the file leaves the stored scoring on, so the finished game has to show its score.
TEST(SettingsStep, LevelOneStoredWithScoringOnPlaysAScoredGame) {
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\nLevel=1\nScoring=True\n");
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.PlayToTheEnd(10);
    EXPECT_TRUE(h.Find<QWidget>(QStringLiteral("lblScoreThis"))->isVisible());
    EXPECT_EQ(h.Label(QStringLiteral("lblScoreThis"))->Caption(), QStringLiteral("This Score ...  169"));
}

QStringList KeysInOrder(const QByteArray& file) {
    QStringList keys;
    // Section headings have no '=' and are passed over. The name is what stands before the first
    // '=', trimmed, so "Image = 1" yields Image; a key written twice would be listed twice and
    // fail the comparison.
    for (const QByteArray& line : file.split('\n'))
        if (line.contains('=')) keys << QString::fromLatin1(line.left(line.indexOf('=')).trimmed());
    return keys;
}

struct Closing {
    const char* Case;
    std::function<void(frmArena&)> Close;
};
void PrintTo(const Closing& c, std::ostream* os) { *os << c.Case; }

class SaveAtClose : public ::testing::TestWithParam<Closing> {};

TEST_P(SaveAtClose, ClosingWritesTheFiveChoicesOnceAndStopsTheSound) {
    ArenaHarness h;
    h.Open();
    h.A().MenuItem(13)->trigger();   // Patterns
    h.A().MenuItem(22)->trigger();   // Two
    h.A().MenuItem(42)->trigger();   // Type Match
    // Scoring starts on because there is no file, so a single trigger switches it off and False
    // must be stored.
    h.A().MenuItem(32)->trigger();   // scoring off
    h.Sound.Calls.clear();
    // The window says its close is over, once, only when the choices are saved and the sound has stopped.
    QByteArray fileWhenOver;
    std::vector<QString> soundWhenOver;
    // Copies are taken inside the callback because after Close returns the file and the stop would
    // both be there whatever their order.
    h.OnClosed = [&] {
        fileWhenOver = h.ReadSettingsFile();
        soundWhenOver = h.Sound.Calls;
    };
    GetParam().Close(h.A());
    EXPECT_EQ(h.Closes, 1);
    EXPECT_TRUE(fileWhenOver.contains("Image=3")) << "the close was over before the choices were saved";
    EXPECT_EQ(soundWhenOver, std::vector<QString>{QStringLiteral("stop")}) << "the close was over before the sound stopped";
    EXPECT_FALSE(h.A().isVisible());
    const QByteArray file = h.ReadSettingsFile();
    EXPECT_TRUE(file.contains("[Game Settings]"));
    EXPECT_EQ(KeysInOrder(file), QStringList({"Image", "Level", "Strategy", "Scoring", "Sound", "Scanning"}));
    const Settings stored(h.SettingsPath());
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Image")), QStringLiteral("3"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Level")), QStringLiteral("2"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Strategy")), QStringLiteral("2"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Scoring")), QStringLiteral("False"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Sound")), QStringLiteral("True"));
    EXPECT_EQ(h.Sound.Calls, std::vector<QString>{QStringLiteral("stop")});
    // A second close does not save again.
    h.WriteSettings("[Game Settings]\nImage=1\n");
    h.A().close();
    // A second save would put Image=3 and the other keys back, so the untouched one-key file
    // proves that none took place.
    EXPECT_EQ(h.ReadSettingsFile(), QByteArray("[Game Settings]\nImage=1\n"));
    EXPECT_EQ(h.Sound.Calls.size(), 1u);
    EXPECT_EQ(h.Closes, 1) << "a second close said again that the close was over";
}

// The menu item, the shortcut and the window's own close must all end in the same single save,
// stop and closing notice.
INSTANTIATE_TEST_SUITE_P(
    Ways, SaveAtClose,
    ::testing::Values(Closing{"QuitPlaying", [](frmArena& a) { a.MenuItem(2)->trigger(); }},
                      Closing{"CtrlQ", [](frmArena& a) { QTest::keyClick(&a, Qt::Key_Q, Qt::ControlModifier); }},
                      Closing{"TheWindowsCloseBox", [](frmArena& a) { a.close(); }}),
    [](const auto& info) { return std::string(info.param.Case); });

// A file saved by an editor that starts it with a byte-order mark keeps the mark and one section.
TEST(SaveAtClose, AFileWithAByteOrderMarkKeepsItAndItsOneSection) {
    ArenaHarness h;
    h.WriteSettings("\xEF\xBB\xBF[Game Settings]\r\nImage=1\r\nLevel=2\r\n");
    h.Open();
    h.A().MenuItem(23)->trigger(); // Three
    h.A().close();
    // All bytes are compared: Image keeps its line, Level changes from 2 to 3 in place, and the
    // four missing keys are added after them with the file's own CRLF line ends.
    EXPECT_EQ(h.ReadSettingsFile(),
              QByteArray("\xEF\xBB\xBF[Game Settings]\r\nImage=1\r\nLevel=3\r\nStrategy=1\r\nScoring=True\r\nSound=True\r\nScanning=False\r\n"));
}

TEST(SaveAtClose, CodesOutOfRangeAreWrittenBackUnchanged) {
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\nImage=-7\nLevel=300\nStrategy=0\n");
    h.Open();
    // No menu item is triggered before the close, so the save has to write what start-up read,
    // without pulling it into range.
    h.A().close();
    const Settings stored(h.SettingsPath());
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Image")), QStringLiteral("-7"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Level")), QStringLiteral("300"));
    EXPECT_EQ(stored.ReadSetting(QStringLiteral("Strategy")), QStringLiteral("0"));
}

// A damaged settings file: every kind of input goes on without a crash, and valid choices heal it.
struct Damage {
    const char* Case;
    const char* File;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.Case; }

class DamagedSettings : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSettings, PlayGoesOnAndValidChoicesBringTheGameBack) {
    ArenaHarness h;
    h.WriteSettings(GetParam().File);
    h.Open();
    h.A().ThisGame.Speed = 1;
    // The second round plays a game started by menu item 1 while the damaged codes are still in
    // force.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first game" : "after a new game");
        for (int i = 0; i < 20; ++i) {
            // A damaged level can lay out fewer controls than the twenty indexes tried; with
            // Level=4, for instance, there are two.
            if (!h.Tile(i)) continue;
            h.ClickTile(i);
            h.ClickTile(i, Qt::RightButton);
            h.Press(i, Qt::LeftButton, Qt::ShiftModifier);
            h.Release(i, Qt::LeftButton, Qt::ShiftModifier);
        }
        h.A().MenuItem(31)->trigger();
        // Twenty-five ticks go past the end of a sweep over as many as twenty tiles, so ticks
        // after its end are run too.
        for (int k = 0; k < 25; ++k) h.A().tmrPreview_Timer();
        for (const int16_t topic : {51, 57, 60}) h.A().MenuItem(topic)->trigger();
        h.A().MenuItem(33)->trigger();
        h.A().MenuItem(32)->trigger();
        h.A().MenuItem(1)->trigger();
    }
    // Each choice replaces one code, so the first two act while another may still be out of range;
    // after the third the game has set 4, level One and strategy 1, hence the twelve tiles.
    h.A().MenuItem(14)->trigger();
    h.A().MenuItem(21)->trigger();
    h.A().MenuItem(41)->trigger();
    EXPECT_EQ(h.A().TileControls().Size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(h.Tag(i), FaceDownTag);
    EXPECT_EQ(h.A().ThisGame.Tiles.DealtCount(), 12);
    h.PlayToTheEnd();
    EXPECT_EQ(h.A().ThisGame.Status, 0) << "the healed game could not be finished";
}

// Each case has at least one code that no menu item offers, alone or mixed with valid ones; 32767
// and -32768 are the limits of a signed 16-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(Damage{"ImageSetZero", "[Game Settings]\nImage=0\n"},
                      Damage{"ImageSetNine", "[Game Settings]\nImage=9\nStrategy=2\n"},
                      Damage{"LevelZero", "[Game Settings]\nLevel=0\n"},
                      Damage{"LevelSevenInTypeMatch", "[Game Settings]\nLevel=7\nStrategy=2\n"},
                      Damage{"NegativeLevelWithSounds", "[Game Settings]\nLevel=-3\nImage=5\n"},
                      Damage{"StrategyThreeInAlphabet", "[Game Settings]\nStrategy=3\nImage=1\n"},
                      Damage{"StrategyZeroInPatterns", "[Game Settings]\nStrategy=0\nImage=3\nLevel=3\n"},
                      Damage{"EverythingOutOfRange", "[Game Settings]\nImage=32767\nLevel=-32768\nStrategy=32767\n"}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST(DamagedSettings, ALevelWithNoBoardLaysOutTwoTilesAtTheTopAndKeepsThemInPlay) {
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\nLevel=4\n");
    h.Open();
    EXPECT_EQ(h.A().TileControls().Size(), 2);
    EXPECT_EQ(QPoint(h.Tile(0)->Left(), h.Tile(0)->Top()), QPoint(0, 0));
    EXPECT_EQ(QPoint(h.Tile(1)->Left(), h.Tile(1)->Top()), QPoint(1065, 0));
    // The deal does not follow the number of controls: twenty tiles are dealt though two are laid
    // out.
    EXPECT_EQ(h.A().ThisGame.Tiles.DealtCount(), 20);
    h.A().ThisGame.Speed = 1;
    // Both tiles are picked first so that the new game has something to put back face down.
    h.ClickTile(0);
    h.ClickTile(1);
    h.A().NewGame();
    EXPECT_EQ(h.Tag(0), FaceDownTag) << "a new game at that level left a tile out of play";
    EXPECT_EQ(h.Tag(1), FaceDownTag);
}

TEST(DamagedSettings, AnImageSetWithNoDealLeavesTheDesignedTilesUntagged) {
    ArenaHarness h;
    h.WriteSettings("[Game Settings]\nImage=6\n");
    h.Open();
    EXPECT_EQ(h.A().TileControls().Size(), 2);
    EXPECT_EQ(QPoint(h.Tile(0)->Left(), h.Tile(0)->Top()), QPoint(270, 4500));
    EXPECT_TRUE(h.Tag(0).isEmpty());
    EXPECT_TRUE(h.Tile(0)->isVisible());
    EXPECT_EQ(h.A().ThisGame.Tiles.DealtCount(), 0);
    // Nothing was dealt, so the tile has no tag, and a click on it must be ignored and not
    // counted.
    h.ClickTile(0);
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 0);
}

// A settings file grown past the megabyte that is read: the player is told at start, and the close
// starts it afresh with the choices in play, the old file kept aside whole.
TEST(SettingsAtStart, AFileTooLargeToKeepIsToldAndStartedAfreshAtTheClose) {
    ArenaHarness h;
    QByteArray huge = "[Game Settings]\r\nImage=2\r\nLevel=2\r\n";
    huge += QByteArray(Settings::MaxFileSize, ';');
    h.WriteSettings(huge);
    h.Open();
    EXPECT_TRUE(QTest::qWaitFor([&h] { return h.A().HelpWindow() != nullptr; }, 2000)) << "nothing was told";
    if (h.A().HelpWindow())
        EXPECT_TRUE(h.A().HelpWindow()->Label()->Caption().contains("larger than 1 MB"))
            << h.A().HelpWindow()->Label()->Caption().toStdString();
    EXPECT_EQ(h.A().ThisGame.Image, 2) << "the choices at the file's start were not read";
    h.A().close();
    const QByteArray saved = h.ReadSettingsFile();
    EXPECT_LT(saved.size(), 1000) << "the file was not started afresh";
    EXPECT_TRUE(saved.contains("Image=2")) << saved.toStdString();
    QFile aside(Settings::TooLargeAside(h.SettingsPath()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << "the old file was not kept aside";
    EXPECT_EQ(aside.readAll(), huge);
}

} // namespace
