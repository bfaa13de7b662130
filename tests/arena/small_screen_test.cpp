// The window on a screen too small for its design at the desktop's scale: the design area is drawn
// whole, scaled down with its shape kept, and every control is hit where it is drawn, with the focus
// ring round the drawn tile and the help pop-up at its place and on the screen.
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SmallScreen {
    const char* Case;
    QSize Screen;   // in the desktop's scaled pixels
};
void PrintTo(const SmallScreen& c, std::ostream* os) { *os << c.Case; }

const QSize Design(555, 446);   // the design area in pixels, drawn whole

class SmallScreens : public ::testing::TestWithParam<SmallScreen> {
protected:
    void SetUp() override {
        h.Screen = GetParam().Screen;
        h.Open();
        h.A().MenuItem(23)->trigger(); // level Three: the bottom row of tiles is the lowest
        h.A().ThisGame.Speed = 7;
        client = h.A().centralWidget();
        scale = client->width() / double(Design.width());
    }
    // Where the design draws a place given in twips, in the client area's pixels.
    QRectF Drawn(const TwipsRect& r) const {
        return {r.Left * scale / 15, r.Top * scale / 15, r.Width * scale / 15, r.Height * scale / 15};
    }
    QPoint DrawnCentre(const Control* c) const { return Drawn(c->Twips()).center().toPoint(); }
    bool OnScreen(const QRect& global) const { return QRect(QPoint(0, 0), GetParam().Screen).contains(global); }
    // A click where the player sees that point of the client area, found by the window itself.
    void ClickAt(QPoint inClient) {
        EXPECT_TRUE(OnScreen(QRect(client->mapToGlobal(inClient), QSize(1, 1)))) << "the point is off the screen";
        QTest::mouseClick(h.A().windowHandle(), Qt::LeftButton, Qt::NoModifier, client->mapTo(&h.A(), inClient));
    }
    ArenaHarness h;
    QWidget* client = nullptr;
    double scale = 1;
};

TEST_P(SmallScreens, TheWholeDesignAreaIsDrawnScaledDownOnTheScreen) {
    const QRect screen(QPoint(0, 0), GetParam().Screen);
    const QRect outer = h.A().frameGeometry();
    EXPECT_TRUE(screen.contains(outer)) << "the window stands " << outer.width() << " x " << outer.height() << " at "
                                        << outer.left() << ", " << outer.top();
    EXPECT_LT(scale, 1.0) << "the design area is not scaled down";
    EXPECT_NEAR(client->height(), Design.height() * scale, 1.0) << "the design area's shape is not kept";

    std::vector<Control*> controls;
    for (int i = 0; i < h.TileCount(); ++i) controls.push_back(h.Tile(i));
    for (const char* name : {"imgPreview(7)", "imgImage(0)", "imgChosen(3)", "lblShowScore", "shpSpeed"})
        controls.push_back(h.Find<Control>(QString::fromLatin1(name)));
    for (const Control* c : controls) {
        SCOPED_TRACE(c->objectName().toStdString());
        const QRectF want = Drawn(c->Twips());
        const QRect got = c->geometry();
        EXPECT_NEAR(got.left(), want.left(), 1.0);
        EXPECT_NEAR(got.top(), want.top(), 1.0);
        EXPECT_NEAR(got.right() + 1, want.right(), 1.0);
        EXPECT_NEAR(got.bottom() + 1, want.bottom(), 1.0);
        EXPECT_TRUE(client->rect().contains(got)) << "not inside the client area";
    }
    const SpeedBar* speed = h.A().SpeedControl();
    EXPECT_TRUE(client->rect().contains(speed->geometry())) << "the speed bar is off the client area";
    EXPECT_NEAR(speed->width(), 183 * scale, 1.0) << "the speed bar is not scaled with the design";

    // What the player sees: the face-down picture at the middle of every tile, the red band across
    // the whole top, and the yellow ground below the board.
    const QImage shot = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir(QStringLiteral(ARENA_SCREENS_DIR)).filePath(
        QStringLiteral("small-screen-%1x%2.png").arg(GetParam().Screen.width()).arg(GetParam().Screen.height())));
    const QImage faceDown = h.A().ThisGame.PictureInPlay().convertToFormat(QImage::Format_RGB32);
    const QColor middle = faceDown.pixelColor(faceDown.width() / 2, faceDown.height() / 2);
    for (int i = 0; i < h.TileCount(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i + 1));
        const QColor seen = shot.pixelColor(DrawnCentre(h.Tile(i)));
        EXPECT_NEAR(seen.red(), middle.red(), 40);
        EXPECT_NEAR(seen.green(), middle.green(), 40);
        EXPECT_NEAR(seen.blue(), middle.blue(), 40);
    }
    for (const double across : {0.0, 0.5, 1.0}) {
        const QPoint at(std::min(shot.width() - 1, int(across * shot.width())), int(50 * scale));
        EXPECT_EQ(shot.pixelColor(at), QColor(255, 0, 0)) << "the red band is not whole at " << at.x();
    }
    EXPECT_EQ(shot.pixelColor(5, shot.height() - 5), QColor(255, 255, 0)) << "no yellow ground at the bottom";
}

TEST_P(SmallScreens, EveryTileAndIconIsHitWhereItIsDrawn) {
    for (int i = 0; i < h.TileCount(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i + 1));
        h.A().NewGame();
        ClickAt(DrawnCentre(h.Tile(i)));
        EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, i + 1) << "the click turned another tile, or none";
    }
    ClickAt(DrawnCentre(h.Image(QStringLiteral("imgLevel(0)"))));
    EXPECT_EQ(h.A().ThisGame.Level, 1) << "the click on the first level's icon missed it";
    ClickAt(DrawnCentre(h.Image(QStringLiteral("imgImage(0)"))));
    EXPECT_EQ(h.A().ThisGame.Image, 1) << "the click on the Alphabet icon missed it";
    // The speed bar's right arrow, two pixels in from the bar's drawn right end, shortens the pause.
    const QRectF bar = Drawn(h.A().SpeedControl()->Twips());
    ClickAt(QPoint(int(bar.right()) - 2, int(bar.center().y())));
    EXPECT_EQ(h.A().SpeedControl()->Value(), 400) << "the click on the speed bar's arrow missed it";
    ClickAt(DrawnCentre(h.Image(QStringLiteral("imgPreview(7)"))));
    EXPECT_EQ(h.A().ThisBoard().Play().intPreviews, 1) << "the click on the preview icon missed it";
}

TEST_P(SmallScreens, TheRingAndThePopUpFollowTheScale) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End);
    const ImageControl* last = h.Tile(h.TileCount() - 1);
    ASSERT_TRUE(h.Keys().Ring()->isVisible());
    ASSERT_EQ(h.Keys().Ring()->Target(), last);
    const QRectF drawn = Drawn(last->Twips());
    const QRect ring = h.Keys().Ring()->RingRect();
    const int band = FocusRing::Band;
    EXPECT_NEAR(ring.left(), drawn.left() - band, 1.0);
    EXPECT_NEAR(ring.top(), drawn.top() - band, 1.0);
    EXPECT_NEAR(ring.right() + 1, drawn.right() + band, 1.0);
    EXPECT_NEAR(ring.bottom() + 1, drawn.bottom() + band, 1.0);
    // The ring's bands keep their full width, so that it shows as well as on a large screen.
    EXPECT_EQ(ring.size(), last->size() + QSize(2 * band, 2 * band));
    EXPECT_TRUE(OnScreen(QRect(client->mapToGlobal(ring.topLeft()), ring.size()))) << "the ring is off the screen";

    h.A().MenuItem(53)->trigger();
    QApplication::processEvents();
    frmHelp* popup = h.A().HelpWindow();
    ASSERT_NE(popup, nullptr);
    popup->grab().save(QDir(QStringLiteral(ARENA_SCREENS_DIR)).filePath(
        QStringLiteral("small-screen-help-%1x%2.png").arg(GetParam().Screen.width()).arg(GetParam().Screen.height())));
    // Its place as for any window, moved in no further than it takes to keep it on the screen.
    const QRect outer = h.A().OuterRect();
    const QPoint at = frmArena::HelpPlacement(outer.top() * 15, outer.left() * 15, outer.height() * 15, outer.width() * 15);
    const QSize size = popup->frameGeometry().size();
    EXPECT_NEAR(popup->frameGeometry().left(), std::min(at.x() / 15.0, double(GetParam().Screen.width() - size.width())), 1.0);
    EXPECT_NEAR(popup->frameGeometry().top(), std::min(at.y() / 15.0, double(GetParam().Screen.height() - size.height())), 1.0);
    EXPECT_NEAR(popup->ClientArea()->width(), 303 * scale, 1.0) << "the pop-up is not drawn at the window's scale";
    EXPECT_TRUE(OnScreen(popup->frameGeometry()))
        << "the pop-up runs off the screen";
    EXPECT_TRUE(popup->ClientArea()->rect().contains(popup->Label()->geometry())) << "the help text runs off the pop-up";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SmallScreens,
    ::testing::Values(SmallScreen{"Screen640x480AtScale125", {512, 384}}, SmallScreen{"Screen1280x1024AtScale4", {320, 256}},
                      SmallScreen{"ScreenTooLow", {1280, 400}}, SmallScreen{"ScreenTooNarrow", {500, 1024}}),
    [](const auto& info) { return std::string(info.param.Case); });

// A screen that holds the window, frame and menu bar included, draws the design whole, pixel for pixel.
TEST(SmallScreen, AScreenThatHoldsTheWindowDrawsItWhole) {
    for (const bool justLargeEnough : {false, true}) {
        SCOPED_TRACE(justLargeEnough ? "a screen just large enough" : "a large screen");
        ArenaHarness h;
        if (justLargeEnough) {
            h.Open();
            h.Screen = h.A().frameGeometry().size();
            h.Arena.reset();
        }
        h.Open();
        EXPECT_EQ(h.A().centralWidget()->size(), Design);
        EXPECT_EQ(h.Tile(0)->geometry(), QRect(1970 / 15, 2600 / 15, 72, 72));
    }
}

} // namespace
