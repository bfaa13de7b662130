// The help pop-up: where it goes, what it shows, and when it goes away.
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Values are in twips, 15 to the pixel. The window's place and size come first, in the order
// HelpPlacement takes them, and the place expected for the pop-up follows.
struct Placement {
    int Top, Left, Height, Width;
    int PopupTop, PopupLeft;
};

// The expected places lie a twentieth of the height below the window's top and three fifths of the
// width from its left. For the first case that is 1500 + 370.5 = 1870.5 and 1800 + 5067 = 6867.
// Rounding halves up every time would fail the first, third and last cases.
TEST(HelpPlacement, ThePopUpGoesNearTheTopRightRoundedHalfToEven) {
    const Placement cases[] = {
        {1500, 1800, 7410, 8445, 1870, 6867}, // 1870.5 goes to the even 1870
        {0, 0, 30, 5, 2, 3},                  // 1.5 goes up to 2
        {0, 0, 50, 15, 2, 9},                 // 2.5 goes down to 2
        {0, 0, 70, 25, 4, 15},                // 3.5 goes up to 4
        {-300, -600, 7410, 8445, 70, 4467},   // partly off the screen: 70.5 goes to 70
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(QStringLiteral("window at %1, %2 sized %3 x %4").arg(c.Top).arg(c.Left).arg(c.Width).arg(c.Height).toStdString());
        EXPECT_EQ(frmArena::HelpPlacement(c.Top, c.Left, c.Height, c.Width), QPoint(c.PopupLeft, c.PopupTop));
    }
}

class HelpPopUp : public ::testing::Test {
protected:
    void SetUp() override { h.Open(); }
    // Asks the window again on each call, because a closed pop-up is deleted and the next one is
    // loaded afresh; null means that none is loaded.
    const frmHelp* Popup() const { return h.A().HelpWindow(); }
    bool Shown() const { return Popup() && Popup()->isVisible(); }
    ArenaHarness h;
};

TEST_F(HelpPopUp, EveryHelpItemAndCopyrightShowsItsTopicAtItsPlace) {
    h.A().MenuItem(42)->trigger();
    // A tile is turned up first so that the last check can tell whether showing help disturbed a
    // game under way.
    h.ClickTile(0);
    for (const int16_t topic : {51, 52, 53, 54, 55, 56, 57, 58, 60}) {
        SCOPED_TRACE(topic);
        h.A().MenuItem(topic)->trigger();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Popup()->Label()->Caption(), h.A().ThisGame.Help(topic));
        const QRect outer = h.A().frameGeometry();
        // The outer rectangle goes from pixels to twips and the result back, rounded. A window at
        // 120, 100 of 563 x 494 pixels is at 1800, 1500 and 8445 x 7410 twips, which gives 6867,
        // 1870 and so a pop-up at pixel 458, 125.
        const QPoint at = frmArena::HelpPlacement(outer.top() * 15, outer.left() * 15, outer.height() * 15, outer.width() * 15);
        EXPECT_EQ(Popup()->pos(), QPoint(qRound(at.x() / 15.0), qRound(at.y() / 15.0)));
    }
    EXPECT_EQ(h.Tag(0), FaceUpTag) << "help changed the game";
}

TEST_F(HelpPopUp, CopyrightOnTheMenuBarShowsItsNoticeAtOnce) {
    QMenuBar* bar = h.A().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(h.A().MenuItem(60)).center());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Popup()->Label()->Caption(), h.A().ThisGame.Help(60));
}

TEST_F(HelpPopUp, ThePopUpIsAGreyToolWithoutTitleBarAndWithWrappedLines) {
    h.A().MenuItem(54)->trigger();
    ASSERT_TRUE(Shown());
    const frmHelp* p = Popup();
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    // The window type is several bits, some shared between types, so the masked value is compared
    // whole.
    EXPECT_EQ(p->windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "the pop-up would show in the task bar";
    EXPECT_EQ(p->ClientArea()->size(), QSize(303, 72));
    EXPECT_EQ(p->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(p->Label()->DrawnText().count(u'\n'), 1) << "the carriage return does not start a new line";
    EXPECT_EQ(p->Label()->Width(), 3538);
    // The limit is 360 twips: two lines of 12 pixels at 15 twips each.
    EXPECT_GT(p->Label()->Height(), 2 * 15 * 12) << "the label did not grow to its wrapped text";
    EXPECT_FALSE(p->Picture()->Picture().isNull());
    // A second text replaces the first in the same pop-up.
    const frmHelp* first = p;
    h.A().MenuItem(51)->trigger();
    EXPECT_EQ(Popup(), first);
    EXPECT_EQ(Popup()->Label()->Caption(), h.A().ThisGame.Help(51));
}

// A thin raised edge on every side of the client area, which keeps its size; the outer corner
// stands where the main window's outer rectangle puts it.
TEST_F(HelpPopUp, ThePopUpHasAThinRaisedEdgeRoundItsClientArea) {
    h.A().MenuItem(53)->trigger();
    ASSERT_TRUE(Shown());
    const frmHelp* p = Popup();
    const QRect client = p->ClientArea()->geometry();
    EXPECT_EQ(client.size(), QSize(303, 72)) << "the client area is not 4545 x 1080 twips";
    EXPECT_EQ(p->size(), client.size() + QSize(4, 4));
    EXPECT_EQ(client.topLeft(), QPoint(2, 2)) << "the edge is not 2 pixels on every side";
    EXPECT_EQ(p->minimumSize(), p->maximumSize()) << "the pop-up can be resized";
    const QRect outer = h.A().frameGeometry();
    const QPoint at = frmArena::HelpPlacement(outer.top() * 15, outer.left() * 15, outer.height() * 15, outer.width() * 15);
    EXPECT_EQ(p->frameGeometry().topLeft(), QPoint(qRound(at.x() / 15.0), qRound(at.y() / 15.0)));
    const QImage shot = const_cast<frmHelp*>(p)->grab().toImage();
    const int w = shot.width(), hgt = shot.height();
    // Samples the middle of each side, away from the corners where light and dark lines meet. The
    // client grey has a lightness of 0xC0, which fails both limits, so a missing edge is noticed.
    for (const int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "outer line of the edge" : "inner line of the edge");
        EXPECT_GT(shot.pixelColor(i, hgt / 2).lightness(), 0xC8) << "the left edge is not light";
        EXPECT_GT(shot.pixelColor(w / 2, i).lightness(), 0xC8) << "the top edge is not light";
        EXPECT_LT(shot.pixelColor(w - 1 - i, hgt / 2).lightness(), 0x90) << "the right edge is not dark";
        EXPECT_LT(shot.pixelColor(w / 2, hgt - 1 - i).lightness(), 0x90) << "the bottom edge is not dark";
    }
    // The last client pixel before the edge: with a pop-up of 307 x 76 pixels that is 304, 73,
    // counted from 0.
    EXPECT_EQ(shot.pixelColor(w - 3, hgt - 3), QColor(0xC0, 0xC0, 0xC0)) << "the client area is not grey up to the edge";
}

// A second text asked for while the pop-up is up, by a click on the main window: the click's focus
// change closes the pop-up first, and the request brings up a fresh one that keeps the focus.
// (When the press reaches the game before the focus change, the window-manager tests show it.)
struct SecondText {
    const char* Case;
    const char* Request;   // "tile" (Shift-click on tile 2), "sound-on" (with Pictures) or "menu" (Copyright on the menu bar)
    bool FocusChange;      // the click also moves the focus to the main window, as under a window manager
};
void PrintTo(const SecondText& c, std::ostream* os) { *os << c.Case; }

class SecondTexts : public ::testing::TestWithParam<SecondText> {};

TEST_P(SecondTexts, TheSecondTextStaysUpInThePopUp) {
    const SecondText& c = GetParam();
    ArenaHarness h;
    h.Open();
    const std::string request = c.Request;
    h.A().MenuItem(42)->trigger();               // Type Match
    if (request == "sound-on") h.A().MenuItem(33)->trigger(); // sound off, so that the icon turns it on
    h.A().MenuItem(57)->trigger();
    // The pop-up must be active before the focus is moved, or the move would not take the focus
    // from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.A().HelpWindow(); }, 2000));
    if (c.FocusChange) QApplication::setActiveWindow(&h.A());
    QString expected;
    if (request == "tile") {
        h.Press(2, Qt::LeftButton, Qt::ShiftModifier);
        h.Release(2, Qt::LeftButton, Qt::ShiftModifier);
        // Tiles count from 0 on the board and from 1 in Tiles.Item, so tile 2 is Item(3). Its
        // MatchKey is the help topic that describes its type.
        expected = h.A().ThisGame.Help(h.A().ThisGame.Tiles.Item(3)->MatchKey);
    } else if (request == "sound-on") {
        h.ClickControl(h.Image(QStringLiteral("imgSound(0)")));
        expected = h.A().ThisGame.Help(61);
    } else {
        QMenuBar* bar = h.A().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(h.A().MenuItem(60)).center());
        expected = h.A().ThisGame.Help(60);
    }
    // processEvents does not run deferred deletes here, so they are sent by hand. Several rounds
    // let an old pop-up close, be deleted and have its late effects before the new one is checked.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const frmHelp* p = h.A().HelpWindow();
    // Unloading is asked as well, since a pop-up on its way out can still be the window's current
    // one.
    ASSERT_TRUE(p && p->isVisible() && !p->Unloading()) << "no pop-up with the second text";
    EXPECT_EQ(p->Label()->Caption(), expected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.A().HelpWindow(); }, 2000))
        << "the pop-up with the second text does not have the focus";
    // The next use of the main window closes it, with a focus change or without one.
    h.ClickTile(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.A().HelpWindow() == nullptr || h.A().HelpWindow()->Unloading(); }, 2000))
        << "a press on the main window left the pop-up up";
    // lngFirstPick is the tile's index plus 1, so tile 0 gives 1. It also shows that the
    // Shift-click on tile 2 picked nothing, or the first pick would be 3.
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, 1) << "the click on the board was lost";
}

// Each request runs with and without the focus change, because the old pop-up may or may not be
// closing already when the second text is asked for.
INSTANTIATE_TEST_SUITE_P(
    ClickOnTheMainWindow, SecondTexts,
    ::testing::Values(SecondText{"ShiftClickOnAnotherTile", "tile", true},
                      SecondText{"ShiftClickWithoutFocusChange", "tile", false},
                      SecondText{"SoundOnWithPictures", "sound-on", true},
                      SecondText{"SoundOnWithoutFocusChange", "sound-on", false},
                      SecondText{"Copyright", "menu", true},
                      SecondText{"CopyrightWithoutFocusChange", "menu", false}),
    [](const auto& info) { return std::string(info.param.Case); });

// A menu shortcut pressed while the pop-up has the focus closes the pop-up, then runs its command.
struct Shortcut {
    const char* Case;
    Qt::Key Key;
};
void PrintTo(const Shortcut& c, std::ostream* os) { *os << c.Case; }

class Shortcuts : public ::testing::TestWithParam<Shortcut> {};

TEST_P(Shortcuts, AShortcutInThePopUpClosesItThenRunsItsCommand) {
    const Shortcut& c = GetParam();
    ArenaHarness h;
    h.Open();
    // A turned tile sets lngFirstPick to 1, so a new deal can be seen by its return to -1.
    h.ClickTile(0);
    ASSERT_EQ(h.A().ThisBoard().Play().lngFirstPick, 1);
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.A().HelpWindow(); }, 2000));
    // The pointer turns null when the pop-up is deleted, so the check below never reads a dead
    // object.
    QPointer<frmHelp> popup(h.A().HelpWindow());
    // Sent to the pop-up and not to the main window, since the pop-up has the focus and the
    // shortcut must work from there.
    QTest::keyClick(popup.data(), c.Key, Qt::ControlModifier);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible()) << "the pop-up stayed up over the command";
    switch (c.Key) {
    case Qt::Key_N:
        EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1) << "no new game was dealt";
        EXPECT_EQ(h.Tag(0), FaceDownTag);
        break;
    case Qt::Key_P:
        EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 1) << "no preview started";
        break;
    default:
        EXPECT_FALSE(h.A().isVisible()) << "the game did not quit";
        break;
    }
    // After Ctrl+Q the main window is hidden and cannot take the focus.
    if (c.Key != Qt::Key_Q) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &h.A(); }, 2000))
            << "the main window did not get the focus back";
    }
}

INSTANTIATE_TEST_SUITE_P(GameMenu, Shortcuts,
                         ::testing::Values(Shortcut{"NewGame", Qt::Key_N}, Shortcut{"PreviewTiles", Qt::Key_P},
                                           Shortcut{"QuitPlaying", Qt::Key_Q}),
                         [](const auto& info) { return std::string(info.param.Case); });

// In the cases below Describes is true where Strategy is 2 and the tile is not yet cleared; which
// modifier is held makes no difference.
struct ShiftClick {
    const char* Case;
    int16_t Strategy;
    const char* TileState;  // "down", "up" or "cleared"
    Qt::KeyboardModifier Key;
    bool Describes;
};
void PrintTo(const ShiftClick& c, std::ostream* os) { *os << c.Case; }

class ShiftClicks : public ::testing::TestWithParam<ShiftClick> {};

TEST_P(ShiftClicks, AModifierClickDescribesTheTypeOfATileInPlayInTypeMatch) {
    const ShiftClick& c = GetParam();
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Strategy = c.Strategy;
    h.A().NewGame();
    const auto [a, b] = h.Pairs()[0];
    const std::string state = c.TileState;
    // A state is reached by real clicks: none for down, one for up, and both tiles of the pair for
    // cleared, since the match takes them out of play.
    if (state != "down") h.ClickTile(a);
    if (state == "cleared") h.ClickTile(b);
    const QString tagBefore = h.Tag(a);
    h.Press(a, Qt::LeftButton, c.Key);
    h.Release(a, Qt::LeftButton, c.Key);
    const frmHelp* p = h.A().HelpWindow();
    EXPECT_EQ(p != nullptr && p->isVisible(), c.Describes);
    if (c.Describes && p) {
        EXPECT_EQ(p->Label()->Caption(), h.A().ThisGame.Help(h.A().ThisGame.Tiles.Item(a + 1)->MatchKey));
    }
    EXPECT_EQ(h.Tag(a), tagBefore) << "the click changed the tile";
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, ShiftClicks,
    ::testing::Values(ShiftClick{"FaceDownTileInTypeMatch", 2, "down", Qt::ShiftModifier, true},
                      ShiftClick{"FaceUpTileInTypeMatch", 2, "up", Qt::ShiftModifier, true},
                      ShiftClick{"CtrlCountsAsShift", 2, "down", Qt::ControlModifier, true},
                      ShiftClick{"AltCountsAsShift", 2, "down", Qt::AltModifier, true},
                      ShiftClick{"ClearedTileTellsNothing", 2, "cleared", Qt::ShiftModifier, false},
                      ShiftClick{"DirectMatchTellsNothing", 1, "down", Qt::ShiftModifier, false}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST_F(HelpPopUp, BothTilesOfAPairGiveTheSameDescription) {
    h.A().MenuItem(42)->trigger();
    const auto [a, b] = h.Pairs()[0];
    // The text comes on the press, so no release is needed before reading it.
    h.Press(a, Qt::LeftButton, Qt::ShiftModifier);
    const QString first = Popup()->Label()->Caption();
    h.Press(b, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Popup()->Label()->Caption(), first);
    // Equal texts would also pass if both presses gave the same apology, hence this check.
    EXPECT_FALSE(first.contains(QLatin1String("Sorry"))) << "a Pictures pair has no description";
}

TEST_F(HelpPopUp, ThePopUpClosesWhenTheMainWindowTakesTheFocusAndTheClickStillCounts) {
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Popup(); }, 2000));
    // Does what a window manager does on a real click: the focus moves before the press arrives.
    QApplication::setActiveWindow(&h.A());
    h.ClickTile(3);
    // Null and not just hidden: the old pop-up must be gone, so that the next help item loads a
    // new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Popup() == nullptr; }, 2000)) << "the pop-up stayed up";
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, 4) << "the click on the board was lost";
    // Its next use loads it afresh.
    h.A().MenuItem(52)->trigger();
    EXPECT_TRUE(Shown());
}

// The click that takes the focus from the pop-up may itself ask for a text.
TEST_F(HelpPopUp, AShiftClickThatClosesThePopUpShowsTheNewDescription) {
    h.A().MenuItem(42)->trigger();
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Popup(); }, 2000));
    QApplication::setActiveWindow(&h.A());
    h.Press(2, Qt::LeftButton, Qt::ShiftModifier);
    // Lets the old pop-up finish and be deleted before the check; if its deletion took the new
    // text with it, the lines below would notice.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Shown()) << "the description vanished with the old pop-up";
    EXPECT_EQ(Popup()->Label()->Caption(), h.A().ThisGame.Help(h.A().ThisGame.Tiles.Item(3)->MatchKey));
}

TEST_F(HelpPopUp, QuitPlayingClosesThePopUpAndThenTheWindow) {
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(Shown());
    QPointer<const frmHelp> popup(Popup());
    h.A().MenuItem(2)->trigger();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_FALSE(h.A().isVisible());
}

// Once the window has closed nothing opens a pop-up any more: a screen reader's actions can still
// arrive after the close, and a window shown then would keep the program from ending.
TEST_F(HelpPopUp, NothingOpensAPopUpOnceTheWindowHasClosed) {
    h.A().MenuItem(13)->trigger(); // Patterns
    h.A().MenuItem(22)->trigger(); // Two, where no tile has a sound to hear
    h.A().MenuItem(42)->trigger(); // Type Match, where a tile's type can be asked for
    // The sound is on at the start: the first click turns it off, and the second turns it on and
    // brings up the notice.
    h.A().imgSound_Click(0);
    h.A().imgSound_Click(0);
    ASSERT_TRUE(Shown()) << "sound switched on where none can be heard shows no notice";
    // Off again, so that the sound icon's action after the close turns the sound on, which is when
    // a notice would come up.
    h.A().imgSound_Click(0);
    h.A().close();
    // The handlers are called directly, because the closed window takes no clicks; the object
    // itself lives until the fixture goes.
    const struct {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"the sound icon, where no sound can be heard", [this] { h.A().imgSound_Click(0); }},
        {"the menu's sound item", [this] { h.A().mnuOptSound_Click(); }},
        {"a help item of the menu", [this] { h.A().mnuHelp_Click(51); }},
        {"a tile's type asked for", [this] { h.A().imgTile_MouseDown(0, Qt::LeftButton, Qt::ShiftModifier); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.what);
        a.act();
        QApplication::processEvents();
        EXPECT_FALSE(Shown()) << "a help pop-up opened after the window had closed";
        // Looks at the whole program's windows, so a main window shown again is noticed too.
        for (const QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << "a window is shown after the close: " << w->objectName().toStdString();
    }
}

} // namespace
