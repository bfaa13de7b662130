// The choice panel: menus and icons, check marks, status labels, markers, notices, the speed bar.
#include "arena/choiceviews.h"
#include "model/choices.h"
#include "tests/common/arena_harness.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

// Drives the choice panel of a real game window through its menu items, icons and speed bar, and
// checks that the game state and all that shows it agree afterwards. Each test opens a window of
// its own through ArenaHarness, so no choice carries over to the next test. Several tests press a
// tile first and leave it face up: a new game turns it down again, so its tag tells whether the
// command dealt a new board. The tables of cases feed the parameterised tests, while the speed bar
// tests share a fixture that asks the widget style where the arrows, track and thumb lie.
struct Command {
    const char* Case;
    int16_t Menu;      // menu item to trigger, or 0 to click Icon
    const char* Icon;
    // Only the listed items are looked at, so a row may leave one list empty: the sound rows name
    // item 33 alone, as it is a switch and not one of several choices.
    std::vector<int16_t> CheckedItems;    // of the item's group, after the command
    std::vector<int16_t> UncheckedItems;
    const char* Label;  // status label and its caption, or nullptr
    const char* Caption;
    // The marker is looked up and its position read in every case, so the index must name an
    // existing marker even when MarkerShown is false. Level three does this: marker 1 is expected
    // hidden, still at 3915, where level two had put it.
    int16_t Marker;     // imgChosen index, with its left after the command; -1 when hidden
    int MarkerLeft;
    bool MarkerShown;
    bool NewGame;
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.Case; }

class ChoicePanel : public ::testing::TestWithParam<Command> {};

// Brings the window to a known state (level two, sound off, tile 0 face up), gives one command by
// menu or icon, then compares check marks, caption, marker and tile with the row.
TEST_P(ChoicePanel, ACommandShowsItsChoiceEverywhereAndStartsANewGameIfItShould) {
    const Command& c = GetParam();
    ArenaHarness h;
    h.Open();
    h.A().MenuItem(22)->trigger(); // level Two: the level marker is shown and no notice interferes
    h.A().MenuItem(33)->trigger(); // sound off, so that turning it on for Pictures tells of no sounds
    // Must come after the two menu commands, since choosing a level deals a new board and would
    // turn the tile down again. Pressed without a release, the tile stays face up until a new
    // game.
    h.Press(0);
    if (c.Menu)
        h.A().MenuItem(c.Menu)->trigger();
    else
        h.ClickControl(h.Image(QString::fromLatin1(c.Icon)));
    for (const int16_t n : c.CheckedItems) EXPECT_TRUE(h.A().MenuItem(n)->isChecked()) << "item " << n << " lacks its check mark";
    for (const int16_t n : c.UncheckedItems) EXPECT_FALSE(h.A().MenuItem(n)->isChecked()) << "item " << n << " is checked";
    if (c.Label) {
        EXPECT_EQ(h.Label(QString::fromLatin1(c.Label))->Caption(), QString::fromLatin1(c.Caption));
    }
    const ImageControl* marker = h.Image(QStringLiteral("imgChosen(%1)").arg(c.Marker));
    EXPECT_EQ(marker->Left(), c.MarkerLeft);
    EXPECT_EQ(marker->Top(), 800) << "a marker moved up or down";
    EXPECT_EQ(marker->isVisible(), c.MarkerShown);
    // The tile was face up before the command, so face down means a new board, and face up means
    // the running game went on, as when sound is turned on.
    EXPECT_EQ(h.Tag(0), c.NewGame ? FaceDownTag : FaceUpTag);
}

// Markers move in steps of 585 within their group: for the image sets, Alphabet is at 180 and
// Pictures, three places on, at 180 + 3 * 585 = 1935. The scoring row expects the sound marker at
// 5310 because the test turned sound off beforehand, not because scoring moves it.
INSTANTIATE_TEST_SUITE_P(
    Commands, ChoicePanel,
    ::testing::Values(
        Command{"AlphabetFromTheMenu", 11, nullptr, {11}, {12, 13, 14, 15}, "lblImage", "Alphabet", 0, 180, true, true},
        Command{"MathFromItsIcon", 0, "imgImage(1)", {12}, {11, 13, 14, 15}, "lblImage", "Math", 0, 765, true, true},
        Command{"PatternsFromTheMenu", 13, nullptr, {13}, {11, 12, 14, 15}, "lblImage", "Patterns", 0, 1350, true, true},
        Command{"PicturesAgainDealsANewGame", 0, "imgImage(3)", {14}, {11, 12, 13, 15}, "lblImage", "Pictures", 0, 1935, true, true},
        Command{"SoundsReadsSound", 15, nullptr, {15}, {11, 12, 13, 14}, "lblImage", "Sound", 0, 2520, true, true},
        Command{"SoundsFromItsIcon", 0, "imgImage(4)", {15}, {14}, "lblImage", "Sound", 0, 2520, true, true},
        Command{"LevelOneFromItsIcon", 0, "imgLevel(0)", {21}, {22, 23}, nullptr, nullptr, 1, 3330, true, true},
        Command{"LevelTwoFromTheMenu", 22, nullptr, {22}, {21, 23}, nullptr, nullptr, 1, 3915, true, true},
        Command{"LevelThreeHidesTheLevelMarker", 23, nullptr, {23}, {21, 22}, nullptr, nullptr, 1, 3915, false, true},
        Command{"TypeMatchFromItsIcon", 0, "imgStrategy(1)", {42}, {41}, "lblStrategy", "Type", 3, 6720, true, true},
        Command{"DirectMatchFromTheMenu", 41, nullptr, {41}, {42}, "lblStrategy", "Direct", 3, 6135, true, true},
        Command{"SoundOnFromTheSilentIcon", 0, "imgSound(1)", {33}, {}, "lblSound", "Sound On", 2, 4725, true, false},
        Command{"SoundOnFromTheMenu", 33, nullptr, {33}, {}, "lblSound", "Sound On", 2, 4725, true, false},
        Command{"ScoringOffAtLevelTwo", 32, nullptr, {}, {32}, "lblShowScore", "Not Scoring", 2, 5310, true, true}),
    [](const auto& info) { return std::string(info.param.Case); });

// Starts from the opening state with sound on, so one click on the icon must change the field, the
// caption, the marker and the check mark together.
TEST(ChoicePanel, SilentShowsSilentAndMovesTheSoundMarker) {
    ArenaHarness h;
    h.Open();
    h.ClickControl(h.Image(QStringLiteral("imgSound(0)")));
    EXPECT_FALSE(h.A().ThisGame.Sound);
    EXPECT_EQ(h.Label(QStringLiteral("lblSound"))->Caption(), QStringLiteral("Silent"));
    EXPECT_EQ(h.Image(QStringLiteral("imgChosen(2)"))->Left(), 5310);
    EXPECT_FALSE(h.A().MenuItem(33)->isChecked());
}

TEST(ChoicePanel, LevelOneTurnsScoringOffAndLaterLevelsLeaveItOff) {
    ArenaHarness h;
    h.Open();
    h.A().MenuItem(22)->trigger();
    // Without scoring being on here, the checks after level one would pass even if level one left
    // scoring alone.
    ASSERT_TRUE(h.A().ThisGame.ShowScore);
    h.A().MenuItem(21)->trigger();
    EXPECT_FALSE(h.A().ThisGame.ShowScore);
    EXPECT_FALSE(h.A().MenuItem(32)->isChecked());
    EXPECT_EQ(h.Label(QStringLiteral("lblShowScore"))->Caption(), QStringLiteral("Not Scoring"));
    h.A().MenuItem(23)->trigger();
    EXPECT_FALSE(h.A().ThisGame.ShowScore);
}

TEST(ChoicePanel, ShowScoreAtLevelOneOnlyTellsThatScoringIsForLevelsTwoAndThree) {
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.ShowScore = true; // as a settings file may leave it
    h.Press(0);
    // At level one this command may only open the notice: the field, the check mark and the
    // running game must all stay as they were.
    h.A().MenuItem(32)->trigger();
    ASSERT_NE(h.A().HelpWindow(), nullptr);
    EXPECT_TRUE(h.A().HelpWindow()->isVisible());
    EXPECT_EQ(h.A().HelpWindow()->Label()->Caption(), h.A().ThisGame.Help(63));
    EXPECT_TRUE(h.A().ThisGame.ShowScore);
    EXPECT_TRUE(h.A().MenuItem(32)->isChecked()) << "the check mark changed";
    EXPECT_EQ(h.Tag(0), FaceUpTag) << "a new game was started";
}

// SoundBefore is the state before the one toggle, and Notice tells whether that toggle must open
// the popup. The rows expect it only when sound goes on: for image set 4 at levels 1 and 3, and
// for set 3 from level 2 up.
struct SoundNotice {
    const char* Case;
    int16_t Image, Level;
    bool SoundBefore;
    bool Notice;
};
void PrintTo(const SoundNotice& c, std::ostream* os) { *os << c.Case; }

class SoundNotices : public ::testing::TestWithParam<SoundNotice> {};

TEST_P(SoundNotices, TurningSoundOnTellsWhenTheGameHasNoSounds) {
    const SoundNotice& c = GetParam();
    ArenaHarness h;
    h.Open();
    h.A().ThisGame.Image = c.Image;
    h.A().ThisGame.Level = c.Level;
    h.A().ThisGame.Sound = c.SoundBefore;
    // The fields above are written directly, past the menu, so a new game is started to deal a
    // board for them. The tile is pressed only afterwards, or this deal would turn it down.
    h.A().NewGame();
    h.Press(1);
    h.A().MenuItem(33)->trigger();
    EXPECT_EQ(h.A().ThisGame.Sound, !c.SoundBefore);
    EXPECT_EQ(h.Tag(1), FaceUpTag) << "toggling sound started a new game";
    const frmHelp* popup = h.A().HelpWindow();
    // The help window may not exist when no notice was ever shown, so a null pointer counts as no
    // notice.
    EXPECT_EQ(popup != nullptr && popup->isVisible(), c.Notice);
    if (c.Notice && popup) {
        EXPECT_EQ(popup->Label()->Caption(), h.A().ThisGame.Help(61));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SoundNotices,
    ::testing::Values(SoundNotice{"PicturesLevelOne", 4, 1, false, true}, SoundNotice{"PicturesLevelThree", 4, 3, false, true},
                      SoundNotice{"PatternsLevelTwo", 3, 2, false, true}, SoundNotice{"PatternsLevelThree", 3, 3, false, true},
                      SoundNotice{"PatternsLevelOneHasSounds", 3, 1, false, false},
                      SoundNotice{"AlphabetHasSounds", 1, 2, false, false}, SoundNotice{"MathHasSounds", 2, 1, false, false},
                      SoundNotice{"SoundsHasSounds", 5, 3, false, false},
                      SoundNotice{"TurningSoundOffTellsNothing", 4, 1, true, false}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST(ChoicePanel, AnUnknownCodeChangesNothing) {
    ArenaHarness h;
    h.Open();
    // Puts the visible state into one list of 24 strings: 12 check marks, 4 captions, and the
    // position and visibility of 4 markers. A single comparison then catches a change in any of
    // them.
    const auto snapshot = [&] {
        QStringList s;
        for (const int16_t n : {11, 12, 13, 14, 15, 21, 22, 23, 32, 33, 41, 42}) s << QString::number(h.A().MenuItem(n)->isChecked());
        for (const char* l : {"lblImage", "lblShowScore", "lblSound", "lblStrategy"}) s << h.Label(QString::fromLatin1(l))->Caption();
        for (int i = 0; i < 4; ++i) {
            const ImageControl* m = h.Image(QStringLiteral("imgChosen(%1)").arg(i));
            s << QString::number(m->Left()) << QString::number(m->isVisible());
        }
        return s;
    };
    const QStringList before = snapshot();
    // The codes include the neighbours of the valid groups, such as 10 and 16 around 11 to 15, and
    // both ends of the 16-bit range.
    for (const int16_t code : {0, 10, 16, 20, 24, 31, 34, 40, 43, 9, -32768, 32767}) {
        SCOPED_TRACE(code);
        h.A().ShowChoice(code);
        EXPECT_EQ(snapshot(), before);
    }
}

// The speed bar clicked where a player would click it.
class SpeedBarClicks : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        bar = h.Find<SpeedBar>(QStringLiteral("hsbSpeed"));
    }
    // Rebuilds the bar's current state as a style option, so that the style returns the rectangle
    // of a part in the bar's own coordinates. The thumb moves with the value, so its rectangle
    // must be asked for again after each change.
    QRect Part(QStyle::SubControl part) const {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    }
    // The release follows at once, before the auto-repeat of a held arrow or track can add further
    // steps.
    void ClickAt(QPoint p) {
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, p);
    }
    ArenaHarness h;
    SpeedBar* bar = nullptr;
};

// The pause runs against the direction of the bar: left lengthens it, right shortens it. The steps
// go 500, 600, then twice down to 400, by the track to 600 and back to 400, and last to both
// bounds.
TEST_F(SpeedBarClicks, ArrowsAndTrackMoveThePauseWithinItsBounds) {
    ASSERT_EQ(h.A().ThisGame.Speed, 500);
    ASSERT_EQ(bar->Value(), 500);
    ClickAt(Part(QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(h.A().ThisGame.Speed, 600) << "the left arrow did not lengthen the pause by 100";
    ClickAt(Part(QStyle::SC_ScrollBarAddLine).center());
    ClickAt(Part(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(h.A().ThisGame.Speed, 400) << "the right arrow did not shorten the pause by 100";
    const QRect thumb = Part(QStyle::SC_ScrollBarSlider);
    ClickAt(QPoint(thumb.left() - 3, thumb.center().y()));
    EXPECT_EQ(h.A().ThisGame.Speed, 600) << "the track left of the thumb did not add 200";
    const QRect thumb2 = Part(QStyle::SC_ScrollBarSlider);
    ClickAt(QPoint(thumb2.right() + 3, thumb2.center().y()));
    EXPECT_EQ(h.A().ThisGame.Speed, 400) << "the track right of the thumb did not take 200 away";
    // Thirty steps of 100 go far past either end: from 400 three reach 100, and from there
    // eighteen reach 1900. The remaining clicks check that the value stops at its bound.
    for (int i = 0; i < 30; ++i) ClickAt(Part(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(h.A().ThisGame.Speed, 100);
    for (int i = 0; i < 30; ++i) ClickAt(Part(QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(h.A().ThisGame.Speed, 1900);
    EXPECT_TRUE(h.A().centralWidget()->hasFocus() || !bar->hasFocus()) << "the bar kept the keyboard focus";
}

// A standard scroll bar: its arrows and thumb are drawn in the desktop's own colours, dark on
// light, not in the window's yellow fore colour.
TEST_F(SpeedBarClicks, ArrowsAndThumbTakeTheDesktopsColoursNotTheWindowsYellow) {
    const QPalette desktop = QApplication::palette(bar);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Button,
                                           QPalette::Window, QPalette::Text, QPalette::Base}) {
        SCOPED_TRACE(role);
        EXPECT_EQ(bar->palette().color(role), desktop.color(role));
    }
    const QImage shot = bar->grab().toImage();
    for (const QStyle::SubControl part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        SCOPED_TRACE(part == QStyle::SC_ScrollBarSubLine ? "left arrow" : "right arrow");
        // Clipped to the image, so that the loops below never read a pixel outside it.
        const QRect arrow = Part(part) & shot.rect();
        ASSERT_FALSE(arrow.isEmpty());
        int dark = 0, yellow = 0;
        for (int y = arrow.top(); y <= arrow.bottom(); ++y)
            for (int x = arrow.left(); x <= arrow.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The two counts keep the colours apart: pure yellow (255, 255, 0) has a lightness
                // of 127, above the limit of 0x70 (112), so it counts as yellow but not as dark.
                if (c.lightness() < 0x70) ++dark;
                if (c.red() > 0xC0 && c.green() > 0xC0 && c.blue() < 0x80) ++yellow;
            }
        EXPECT_EQ(yellow, 0) << "the arrow is drawn in the window's yellow";
        EXPECT_GT(dark, 0) << "no dark arrow glyph";
    }
}

TEST_F(SpeedBarClicks, DraggingTheThumbChangesThePauseOnlyWhenItIsReleased) {
    const QRect thumb = Part(QStyle::SC_ScrollBarSlider);
    const QPoint from = thumb.center();
    const QPoint to = from + QPoint(60, 0);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    // The held left button is given as the button state, because a scroll bar ignores a move
    // without it. The button that changed is none, as in any mouse move.
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(h.A().ThisGame.Speed, 500) << "the pause changed during the drag";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    // How far 60 pixels move the value depends on the bar's width and the style, so only the
    // direction and the lower bound are checked, and that game and bar agree.
    EXPECT_LT(h.A().ThisGame.Speed, 500) << "dragging right did not shorten the pause";
    EXPECT_GE(h.A().ThisGame.Speed, 100);
    EXPECT_EQ(h.A().ThisGame.Speed, bar->Value());
}

} // namespace

namespace {

// The window's places and the catalogue's names are two tables under one code: a choice added to
// one and not the other would show a nameless icon or none at all.
TEST(ChoiceViews, EveryChoiceOfTheCatalogueHasItsPlaceAndAnIconExactlyWhenTheCatalogueNamesOne) {
    for (int16_t code = 0; code < 100; ++code) {
        const ChoiceRow* choice = ChoiceOfCode(code);
        const ChoiceView* view = ChoiceViewOf(code);
        SCOPED_TRACE("choice " + std::string(choice ? choice->Caption : "none") + " (menu code " +
                     std::to_string(code) + ")");
        EXPECT_EQ(choice == nullptr, view == nullptr);
        if (choice && view) EXPECT_EQ(choice->Icon != nullptr, view->Icon >= 0);
    }
    for (const bool on : {false, true}) EXPECT_NE(SoundIcon(on), SoundIcon(!on));
    EXPECT_EQ(FirstTilePlace(0).Top, 0) << "a damaged level's tiles start at the top left corner";
    EXPECT_EQ(FirstTilePlace(4).Left, 0);
}

} // namespace
