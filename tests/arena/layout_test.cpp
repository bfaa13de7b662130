// The window as designed, and the board laid out for every level change.
#include "tests/common/arena_harness.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Opens the real window through ArenaHarness and holds it against tables of designed values in
// twips, 15 to a logical pixel. DesignPlaces drives three checks: where each control stands, how
// the controls are stacked, and that none moves when the frame is resized. Boards gives the tile
// grid of each level, and ExpectBoard compares the live tile controls with it after a level is
// chosen through its menu action. Further tests cover the menus, the window flags and the placing
// on small screens. Each test opens a harness of its own, so the tests share constants and no
// window state.
struct Place {
    const char* Name;
    int Left, Top, Width, Height;
};

// Where every placed control of the window stands, in twips, front to back.
const Place DesignPlaces[] = {
    {"picFunPears", 1335, 1800, 1080, 1080}, {"imgChosen(3)", 6135, 800, 600, 600},
    {"imgChosen(2)", 4725, 800, 600, 600},   {"imgChosen(1)", 3330, 800, 600, 600},
    {"imgChosen(0)", 1935, 800, 600, 600}, // under Pictures, the image set of the design
    {"imgPreview(7)", 7530, 135, 600, 600},
    {"imgStrategy(1)", 6720, 135, 600, 600}, {"imgStrategy(0)", 6135, 135, 600, 600},
    {"imgImage(4)", 2520, 135, 600, 600},    {"imgImage(3)", 1935, 135, 600, 600},
    {"imgImage(2)", 1350, 135, 600, 600},    {"imgImage(1)", 765, 135, 600, 600},
    {"imgSound(1)", 5310, 135, 600, 600},    {"imgSound(0)", 4725, 135, 600, 600},
    {"imgLevel(1)", 3915, 135, 600, 600},    {"imgLevel(0)", 3330, 135, 600, 600},
    {"imgImage(0)", 180, 135, 600, 600},     {"Shape1", 0, -45, 8340, 1560},
    {"lblScoreHigh", 4545, 5820, 2220, 270}, {"lblScoreThis", 2940, 4965, 2700, 255},
    {"lblScoreLast", 1485, 5835, 2220, 255}, {"lblWinner", 2520, 3240, 3015, 870},
    {"shpSpeed", 4560, 6495, 2775, 165},     {"lblSound", 2835, 6465, 1005, 225},
    {"lblImage", 900, 6465, 795, 225},       {"lblStrategy", 3870, 6465, 495, 225},
    {"lblShowScore", 1770, 6465, 1020, 225}, {"shpWinner", 2235, 2745, 3615, 1950},
};

// Rounds to the nearest pixel instead of cutting off: 1870 twips are 124.67 pixels and give 125,
// while 800 give 53. Left, top, width and height are converted one by one, so a right edge is the
// sum of two rounded values.
int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

TEST(ArenaDesign, EveryControlStandsAtItsDesignedPlaceAndSize) {
    ArenaHarness h;
    h.Open();
    for (const Place& p : DesignPlaces) {
        SCOPED_TRACE(p.Name);
        const auto* c = h.Find<Control>(QString::fromLatin1(p.Name));
        // The ASSERT ends the whole test at the first missing control, because the lines below
        // dereference the pointer.
        ASSERT_NE(c, nullptr) << "the control is missing from the window";
        EXPECT_EQ(c->Left(), p.Left);
        EXPECT_EQ(c->Top(), p.Top);
        EXPECT_EQ(c->Width(), p.Width);
        EXPECT_EQ(c->Height(), p.Height);
        // lblWinner is held to its twips above but not to a pixel rectangle derived from them.
        if (QString::fromLatin1(p.Name) != QLatin1String("lblWinner")) {
            EXPECT_EQ(c->geometry(), QRect(Px(p.Left), Px(p.Top), Px(p.Width), Px(p.Height)));
        }
    }
    // The speed bar is looked up as a SpeedBar and has no row in DesignPlaces, so its pixels are
    // checked here. It leaves one pixel of shpSpeed showing on every side: the frame runs from
    // 4560 to 7335 twips across, the bar from 4575 to 7320.
    const auto* bar = h.Find<SpeedBar>(QStringLiteral("hsbSpeed"));
    EXPECT_EQ(bar->geometry(), QRect(Px(4575), Px(6510), Px(2745), Px(135)));
    // The client area is one pixel narrower than Shape1, whose 8340 twips make 556 pixels.
    EXPECT_EQ(h.A().centralWidget()->size(), QSize(555, 446));
    EXPECT_EQ(h.A().windowTitle(), QStringLiteral("Twindle"));
}

TEST(ArenaDesign, ControlsHigherInTheDesignAreDrawnInFront) {
    ArenaHarness h;
    h.Open();
    const QObjectList order = h.A().centralWidget()->children(); // back to front
    // Starts above any index, so the first row of the table passes. After that each control must
    // have a smaller child index than the one listed before it.
    int previous = INT_MAX;
    for (const Place& p : DesignPlaces) {
        SCOPED_TRACE(p.Name);
        const int at = static_cast<int>(order.indexOf(h.Find<QWidget>(QString::fromLatin1(p.Name))));
        // indexOf gives -1 for a widget that is not a direct child of the central widget. Without
        // this check, -1 would pass the less-than test below.
        ASSERT_GE(at, 0);
        EXPECT_LT(at, previous) << "drawn in front of a control listed above it";
        previous = at;
    }
    // The board lies behind the veil and the verdict, in front of the speed frame.
    const auto at = [&](const char* n) { return order.indexOf(h.Find<QWidget>(QString::fromLatin1(n))); };
    // The name lookup gives -1 for a missing widget, so a missing lblVeil, which the table does
    // not list, fails the comparison here. shpSpeed is on the other side of a greater-than, but
    // the loop above has already proved that it exists.
    for (int i = 0; i < h.TileCount(); ++i) {
        SCOPED_TRACE(i);
        const auto t = order.indexOf(h.Tile(i));
        EXPECT_LT(t, at("lblWinner"));
        EXPECT_LT(t, at("lblVeil")) << "the veil does not cover the board";
        EXPECT_GT(t, at("shpSpeed"));
    }
}

TEST(ArenaDesign, MenuBarHasItsCaptionsNumbersShortcutsAndCheckMarks) {
    ArenaHarness h;
    h.Open();
    QStringList bar;
    for (QAction* a : h.A().menuBar()->actions()) bar << a->text();
    // The spaces after Game are part of the caption and are compared too.
    EXPECT_EQ(bar, QStringList({"Game     ", "Images", "Level", "Options", "Strategy", "Help", "Copyright"}));
    EXPECT_EQ(h.A().menuBar()->actions().last()->menu(), nullptr) << "Copyright has a drop-down";

    // One expected menu command. Number is the key given to MenuItem, and the other fields are
    // compared with the QAction found under it.
    struct Item {
        int16_t Number;
        const char* Caption;
        const char* Name;
        const char* Shortcut;
        bool Checked;
    };
    // The numbers are grouped by menu, with the tens as the group: 11 to 15 are image sets, 21 to
    // 23 levels, 31 to 33 options. Other tests rely on this when they build a level's number as 20
    // plus the level. Images, Level and Strategy each start with exactly one item checked.
    const Item items[] = {
        {1, "New Game", "mnuGameNew", "Ctrl+N", false},       {2, "Quit Playing", "mnuGameQuit", "Ctrl+Q", false},
        {11, "Alphabet", "mnuImgAlpha", "", false},            {12, "Math", "mnuImgMath", "", false},
        {13, "Patterns", "mnuImgPatt", "", false},             {14, "Pictures", "mnuImgPict", "", true},
        {15, "Sounds", "mnuImgSnd", "", false},                {21, "One", "mnuLevel1", "", true},
        {22, "Two", "mnuLevel2", "", false},                   {23, "Three", "mnuLevel3", "", false},
        {31, "Preview Tiles", "mnuOptPreview", "Ctrl+P", false}, {32, "Show Score", "mnuOptShwScr", "", true},
        {33, "Play Sound", "mnuOptSound", "", true},           {41, "Direct Match", "mnuStratDirect", "", true},
        {42, "Type Match", "mnuStratType", "", false},         {51, "Overview", "mnuHelpOverview", "", false},
        {52, "Game Images", "mnuHelpImage", "", false},        {53, "Game Levels", "mnuHelpLevel", "", false},
        {54, "Game Strategies", "mnuHelpStrat", "", false},    {55, "Previewing", "mnuHelpPreview", "", false},
        {56, "Setting Speed", "mnuHelpSpeed", "", false},      {57, "Type Matching", "mnuHelpType", "", false},
        {58, "About", "mnuHelpAbout", "", false},              {60, "Copyright", "mnuCopyright", "", false},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.Caption);
        QAction* a = h.A().MenuItem(it.Number);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(it.Caption));
        EXPECT_EQ(a->objectName(), QString::fromLatin1(it.Name));
        // toString gives the portable form of the key sequence by default, so the text does not
        // depend on the language of the desktop.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(it.Shortcut));
        EXPECT_EQ(a->isChecked(), it.Checked);
    }
}

// The menus are drawn in the same sans face as the window's captions, the bar and every
// drop-down alike (a drop-down is a window of its own and does not take the bar's font).
TEST(ArenaDesign, MenusUseTheWindowsSansFace) {
    ArenaHarness h;
    h.Open();
    const QString face = h.Label(QStringLiteral("lblImage"))->font().family();
    EXPECT_EQ(h.A().menuBar()->font().family(), face);
    for (QAction* a : h.A().menuBar()->actions()) {
        if (!a->menu()) continue;
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_EQ(a->menu()->font().family(), face);
        EXPECT_EQ(a->menu()->font().pixelSize(), h.A().menuBar()->font().pixelSize());
    }
}

TEST(ArenaDesign, WindowHasAMinimizeBoxNoMaximizeBoxAndIsCentred) {
    ArenaHarness h;
    h.Open();
    const Qt::WindowFlags f = h.A().windowFlags();
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    const QRect outer = h.A().frameGeometry();
    // Halving an odd margin loses half a pixel, hence the tolerance of one. frameGeometry is used
    // because the window is centred with its frame, not by its client area alone.
    EXPECT_NEAR(outer.left(), (1280 - outer.width()) / 2, 1);
    EXPECT_NEAR(outer.top(), (1024 - outer.height()) / 2, 1);
    // Controls never move when the frame is resized.
    const QRect tile = h.Tile(3)->geometry();
    // A tile's geometry is relative to its parent, so this comparison shows movement inside the
    // window and not movement of the window itself.
    h.A().resize(800, 700);
    EXPECT_EQ(h.Tile(3)->geometry(), tile);
}

// The frame is sizable both ways: the client area follows it with the yellow background beyond
// the design area, and no control moves or scales.
TEST(ArenaDesign, TheFrameIsSizableAndTheYellowBackgroundShowsBeyondTheDesignArea) {
    ArenaHarness h;
    h.Open();
    QWidget* client = h.A().centralWidget();
    // The height that the client area does not get. It is measured once at the opening size and
    // must hold for every size tried below.
    const int menuBar = h.A().height() - client->height();
    // Collects the rectangles in a fixed order (table, tiles, speed bar), so that two snapshots
    // can be compared entry by entry.
    const auto snapshot = [&h] {
        QList<QRect> places;
        for (const Place& p : DesignPlaces) places.append(h.Find<QWidget>(QString::fromLatin1(p.Name))->geometry());
        for (int i = 0; i < h.TileCount(); ++i) places.append(h.Tile(i)->geometry());
        places.append(h.Find<SpeedBar>(QStringLiteral("hsbSpeed"))->geometry());
        return places;
    };
    const QList<QRect> before = snapshot();
    // One size is larger than the 555 by 446 design both ways, one is smaller both ways, and one
    // is exactly as wide as the design.
    for (const QSize wanted : {QSize(760, 640), QSize(300, 220), QSize(555, 465)}) {
        SCOPED_TRACE(QStringLiteral("the window sized to %1 x %2").arg(wanted.width()).arg(wanted.height()).toStdString());
        h.A().resize(wanted);
        // Lets pending layout events run, so that the central widget has its new size before it is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(h.A().size(), wanted) << "the window cannot take that size";
        EXPECT_EQ(client->size(), wanted - QSize(0, menuBar)) << "the client area does not fill the frame";
        EXPECT_EQ(snapshot(), before) << "a control moved or was scaled";
    }
    h.A().resize(760, 640);
    const QImage shot = client->grab().toImage();
    // The points lie right of the design (x 700 is past 555), below it (y 560 is past 446) and
    // past both. The last one needs a client area at least 621 pixels high, since pixelColor gives
    // an invalid colour outside the image.
    for (const QPoint p : {QPoint(700, 300), QPoint(300, 560), QPoint(759, 620)}) {
        SCOPED_TRACE(QStringLiteral("at %1, %2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_EQ(shot.pixelColor(p), QColor(255, 255, 0)) << "beyond the design area is not yellow";
    }
    // At y 50 the point is level with Shape1, which reaches from -3 to 101 pixels, but it lies to
    // the right of where that shape ends at 556.
    EXPECT_EQ(shot.pixelColor(700, 50), QColor(255, 255, 0)) << "the red band grew with the frame";
}

// Centred on the screen; a screen too small for the design draws it scaled down, and the smaller
// window is centred too. Where even a quarter of the design does not fit, the window's top-left
// corner stays on the screen, so that the title bar and the menus can be reached.
struct ScreenCase {
    const char* Case;
    QSize Screen;
    // False means that the edge is expected at 0 instead of half the free space.
    bool CentredAcross, CentredDown;
};

TEST(ArenaDesign, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnIt) {
    const ScreenCase cases[] = {
        {"a large screen", {1280, 1024}, true, true},
        {"a screen just large enough", {640, 480}, true, true},
        {"a screen too small both ways, the design scaled down", {400, 300}, true, true},
        {"a screen too low, the design scaled down", {1280, 400}, true, true},
        {"a screen too narrow, the design scaled down", {500, 1024}, true, true},
        {"a screen too small for a quarter of the design", {120, 100}, false, false},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case needs a new window, because the screen size has to be in place before Open.
        ArenaHarness h;
        h.Screen = c.Screen;
        h.Open();
        const QRect outer = h.A().frameGeometry();
        // A frame 555 wide on a screen of 640 leaves 85 pixels, so the left edge is expected at
        // 42, give or take one.
        EXPECT_NEAR(outer.left(), c.CentredAcross ? (c.Screen.width() - outer.width()) / 2 : 0, 1);
        EXPECT_NEAR(outer.top(), c.CentredDown ? (c.Screen.height() - outer.height()) / 2 : 0, 1);
    }
}

// The level's board: first place, row length.
struct Board {
    int16_t Level;
    // Top comes before Left in this struct, so the rows below read count, top, left, row length.
    int Count, Top, Left, Row;
};
// Indexed by level minus one, so the rows must stay in level order. The grids are 3 rows of 4, 4
// rows of 4 and 4 rows of 5.
const Board Boards[] = {{1, 12, 2600, 1970, 4}, {2, 16, 1870, 1970, 4}, {3, 20, 1860, 1450, 5}};

// Expects a board that has just been dealt: every tile face down, bordered, shown and enabled.
// Call it before any tile is pressed.
void ExpectBoard(ArenaHarness& h, const Board& b) {
    for (int i = 0; i < b.Count; ++i) {
        SCOPED_TRACE(QStringLiteral("tile control %1").arg(i).toStdString());
        const ImageControl* t = h.Tile(i);
        // In a helper, ASSERT leaves only the helper; the calling test goes on with its next step.
        ASSERT_NE(t, nullptr) << "tile control missing";
        // Tiles are 1080 wide but 1065 apart, so neighbours share one pixel. For tile 7 of level
        // 3, 7 % 5 is column 2 and 7 / 5 is row 1, which gives left 3580 and top 2925.
        EXPECT_EQ(t->Left(), b.Left + 1065 * (i % b.Row));
        EXPECT_EQ(t->Top(), b.Top + 1065 * (i / b.Row));
        EXPECT_EQ(t->Width(), 1080);
        EXPECT_EQ(t->Height(), 1080);
        EXPECT_EQ(t->geometry(), QRect(Px(t->Left()), Px(t->Top()), 72, 72));
        EXPECT_EQ(t->Tag(), FaceDownTag);
        EXPECT_EQ(t->BorderStyle(), 1);
        EXPECT_TRUE(t->isVisible());
        EXPECT_TRUE(t->isEnabled());
        EXPECT_FALSE(t->Picture().isNull());
    }
    // Catches controls left over when a larger board gives way to a smaller one.
    EXPECT_EQ(h.Tile(b.Count), nullptr) << "a tile control too many";
    // intTopTile is the index of the last control, counted from 0: 11, 15 or 19 for the three
    // levels.
    EXPECT_EQ(h.A().ThisBoard().Play().intTopTile, b.Count - 1);
    EXPECT_EQ(h.A().TileControls().Size(), b.Count);
    // One twip rounds to no pixels at all, so the veil covers none of the new board.
    EXPECT_EQ(h.Label(QStringLiteral("lblVeil"))->Width(), 1);
}

struct LevelChange {
    const char* Case;
    std::vector<int16_t> Levels; // chosen one after the other from the Level menu
};
// GoogleTest finds this overload by argument type and prints the case name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const LevelChange& c, std::ostream* os) { *os << c.Case; }

class BoardLayout : public ::testing::TestWithParam<LevelChange> {};

TEST_P(BoardLayout, TileControlsAreMadeKeptAndMovedAsTheLevelAsks) {
    ArenaHarness h;
    h.Open();
    ExpectBoard(h, Boards[0]);
    for (const int16_t level : GetParam().Levels) {
        SCOPED_TRACE(QStringLiteral("choosing level %1").arg(level).toStdString());
        // Read before the menu is triggered, as it decides below which controls should have
        // survived.
        const int16_t before = h.A().ThisGame.Level;
        // A QPointer becomes null when its object is destroyed, so it tells an old control from a
        // new one made at the same index.
        std::vector<QPointer<ImageControl>> old;
        for (int i = 0; i < h.TileCount(); ++i) old.emplace_back(h.Tile(i));
        // Turn a tile up so that the new game has something to put back.
        h.Press(3);
        // Level 3 is menu item 23. Choosing the current level again is also expected to deal a
        // fresh board.
        h.A().MenuItem(static_cast<int16_t>(20 + level))->trigger();
        ExpectBoard(h, Boards[level - 1]);
        for (int i = 0; i < static_cast<int>(old.size()); ++i) {
            SCOPED_TRACE(i);
            // Choosing the same level keeps every control; changing level keeps only controls 0
            // and 1. Going from level 1 to 3, old controls 2 to 11 must be gone although new ones
            // now stand at those indices. No events are processed in between, so the old ones must
            // be destroyed by the time trigger returns.
            if (level == before || i < 2) {
                EXPECT_EQ(old[i].data(), h.Tile(i)) << "the tile control was not reused";
            } else {
                EXPECT_TRUE(old[i].isNull()) << "the old tile control was not destroyed";
            }
        }
    }
}

// The cases cover growing, shrinking and staying at one level, all starting from level 1. Case
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, BoardLayout,
    ::testing::Values(LevelChange{"OneThenThreeThenOne", {3, 1}}, LevelChange{"SameLevelTwice", {1, 1}},
                      LevelChange{"TwoThenThreeThenTwo", {2, 3, 2}}, LevelChange{"ThreeTwice", {3, 3}}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST(BoardLayout, NamedPlacesOfLevelsOneAndThree) {
    ArenaHarness h;
    h.Open();
    h.A().MenuItem(23)->trigger();
    // Plain figures check the grid independently of the formula in ExpectBoard. Tile 19 is column
    // 4, row 3: 1450 + 4 * 1065 = 5710 and 1860 + 3 * 1065 = 5055.
    EXPECT_EQ(h.Tile(5)->Left(), 1450);
    EXPECT_EQ(h.Tile(5)->Top(), 2925);
    EXPECT_EQ(h.Tile(19)->Left(), 5710);
    EXPECT_EQ(h.Tile(19)->Top(), 5055);
    h.A().MenuItem(21)->trigger();
    EXPECT_EQ(QPoint(h.Tile(1)->Left(), h.Tile(1)->Top()), QPoint(3035, 2600));
    EXPECT_EQ(QPoint(h.Tile(4)->Left(), h.Tile(4)->Top()), QPoint(1970, 3665));
    EXPECT_EQ(QPoint(h.Tile(11)->Left(), h.Tile(11)->Top()), QPoint(5165, 4730));
}

TEST(BoardLayout, NewGameTurnsAFaceUpTileDownAndForgetsTheFirstPick) {
    ArenaHarness h;
    h.Open();
    h.ClickTile(0);
    // Picks count from 1 while controls count from 0, so control 0 is pick 1; -1 stands for no
    // pick.
    ASSERT_EQ(h.A().ThisBoard().Play().lngFirstPick, 1);
    // The key goes to the window, so this also proves that the New Game shortcut is wired up.
    QTest::keyClick(&h.A(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(h.Tag(0), FaceDownTag);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1);
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, 0);
    EXPECT_EQ(h.Tile(0)->Picture(), h.A().ThisGame.PictureInPlay());
}

} // namespace
