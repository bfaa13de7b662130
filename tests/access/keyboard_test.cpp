// Play without a mouse: the keyboard over the board and the choice panel, and the focus ring.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Keys go where a real keyboard sends them: to the widget that has the focus when they arrive.
void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key), m);
}

class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.A().ThisGame.Speed = 7;
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    int FocusedTile() const {
        for (int i = 0; i < h.TileCount(); ++i)
            if (h.Tile(i) == Focused()) return i;
        return -1;
    }
    int RowLength() const { return h.A().ThisGame.Level > 2 ? 5 : 4; }
    // The arrows that take the focus from where it is to that tile, and Space or Enter on it.
    void GoTo(int target) {
        const int row = RowLength();
        for (int guard = 0; FocusedTile() != target && guard < 40; ++guard) {
            const int at = FocusedTile();
            ASSERT_GE(at, 0) << "the focus left the board";
            if (at / row < target / row) Key(Qt::Key_Down);
            else if (at / row > target / row) Key(Qt::Key_Up);
            else if (at % row < target % row) Key(Qt::Key_Right);
            else Key(Qt::Key_Left);
        }
        ASSERT_EQ(FocusedTile(), target);
    }
    void Turn(int target, int key = Qt::Key_Space, Qt::KeyboardModifiers m = Qt::NoModifier) {
        GoTo(target);
        Key(key, m);
    }
    // Every pair of the board by the keyboard alone, Space and Enter in turn.
    void PlayByKeys() {
        bool space = true;
        for (const auto& [a, b] : h.Pairs()) {
            Turn(a, space ? Qt::Key_Space : Qt::Key_Return);
            Turn(b, space ? Qt::Key_Enter : Qt::Key_Space);
            space = !space;
        }
    }
    QWidget* Icon(const char* name) const { return h.Find<QWidget>(QString::fromLatin1(name)); }
    ArenaHarness h;
};

TEST_F(KeyboardPlay, TheBoardHoldsTheFocusOnItsFirstTileAtStartAndAfterEveryNewGame) {
    EXPECT_EQ(Focused(), h.Tile(0)) << "at start";
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    ASSERT_EQ(FocusedTile(), 5);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Focused(), h.Tile(0)) << "after New Game by its shortcut";
    h.A().MenuItem(23)->trigger();
    EXPECT_EQ(Focused(), h.Tile(0)) << "after choosing Level Three";
    h.ClickControl(Icon("imgStrategy(1)"));
    EXPECT_EQ(Focused(), h.Tile(0)) << "after a click on an icon";
}

struct GridCase {
    const char* What;
    int16_t Level;
    int From;
    int Key;
    int To;
};

TEST_F(KeyboardPlay, ArrowsMoveOneColumnOrRowOverTheBoardsOwnGridAndStopAtItsEdges) {
    const GridCase cases[] = {
        {"right along a row", 1, 0, Qt::Key_Right, 1},    {"right at a row's end", 1, 3, Qt::Key_Right, 3},
        {"left at a row's start", 1, 4, Qt::Key_Left, 4}, {"down a column", 1, 1, Qt::Key_Down, 5},
        {"down on the last row", 1, 9, Qt::Key_Down, 9},  {"up on the first row", 1, 2, Qt::Key_Up, 2},
        {"up a column", 2, 13, Qt::Key_Up, 9},            {"down to Level Two's last row", 2, 11, Qt::Key_Down, 15},
        {"right on Level Three's row of five", 3, 3, Qt::Key_Right, 4},
        {"down by five on Level Three", 3, 4, Qt::Key_Down, 9},
        {"right at Level Three's row end", 3, 9, Qt::Key_Right, 9},
        {"Home", 2, 10, Qt::Key_Home, 0},                  {"End", 3, 6, Qt::Key_End, 19},
        {"End at Level One", 1, 0, Qt::Key_End, 11},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.What);
        if (h.A().ThisGame.Level != c.Level) h.A().MenuItem(static_cast<int16_t>(20 + c.Level))->trigger();
        Key(Qt::Key_Home);
        GoTo(c.From);
        Key(c.Key);
        EXPECT_EQ(FocusedTile(), c.To);
    }
}

TEST_F(KeyboardPlay, SpaceOrEnterIsAClickAndShiftSpaceIsAShiftClick) {
    h.A().MenuItem(42)->trigger(); // Type Match
    const auto [x, y] = h.Mismatch();
    Turn(x);
    EXPECT_EQ(h.Tag(x), QStringLiteral("2"));
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, x + 1);
    Turn(y, Qt::Key_Return);
    EXPECT_EQ(h.Pauses, std::vector<int>{7}) << "the pair was not judged after the pause";
    EXPECT_EQ(h.Tag(x), QStringLiteral("1"));
    EXPECT_EQ(h.Tag(y), QStringLiteral("1"));

    Turn(x, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(h.A().HelpWindow() && h.A().HelpWindow()->isVisible()) << "Shift+Space showed no type";
    EXPECT_EQ(h.A().HelpWindow()->Label()->Caption(), h.A().ThisGame.Help(h.A().ThisGame.Tiles.Item(x + 1)->MatchKey));
    EXPECT_EQ(h.Tag(x), QStringLiteral("1")) << "Shift+Space turned the tile";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.A().HelpWindow(); }, 2000));
    QApplication::setActiveWindow(&h.A());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    h.A().MenuItem(41)->trigger(); // Direct Match: Shift+Enter says nothing
    Turn(0, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_FALSE(h.A().HelpWindow() && h.A().HelpWindow()->isVisible());
    EXPECT_EQ(h.Tag(0), QStringLiteral("1"));
}

TEST_F(KeyboardPlay, SpaceOnAClearedTileDoesNothing) {
    const auto [a, b] = h.Pairs()[0];
    Turn(a);
    Turn(b);
    ASSERT_EQ(h.Tag(a), QStringLiteral("0"));
    const int64_t clicks = h.A().ThisBoard().Play().intClicks;
    h.Sound.Calls.clear();
    Turn(a);
    EXPECT_EQ(FocusedTile(), a) << "the focus may rest on a cleared tile";
    EXPECT_EQ(h.A().ThisBoard().Play().intClicks, clicks);
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, -1);
    EXPECT_TRUE(h.Sound.Calls.empty());
}

struct SetCase {
    const char* Set;
    const char* Icon;
    int16_t Image;
};

// A whole game of every image set: the set chosen from the choice panel by Tab and Space, every
// pair turned by arrows and Space or Enter, and the next game from the dancing picture.
TEST_F(KeyboardPlay, AWholeGameOfEveryImageSetIsPlayedWithKeysAlone) {
    const SetCase sets[] = {{"Alphabet", "imgImage(0)", 1}, {"Math", "imgImage(1)", 2}, {"Patterns", "imgImage(2)", 3},
                            {"Pictures", "imgImage(3)", 4}, {"Sounds", "imgImage(4)", 5}};
    for (const SetCase& s : sets) {
        SCOPED_TRACE(s.Set);
        for (int tabs = 0; Focused() != Icon(s.Icon) && tabs < 20; ++tabs) Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), Icon(s.Icon));
        Key(Qt::Key_Space);
        ASSERT_EQ(h.A().ThisGame.Image, s.Image);
        ASSERT_EQ(Focused(), h.Tile(0)) << "the new game did not put the focus on the board";
        PlayByKeys();
        EXPECT_EQ(h.A().ThisGame.Status, 0) << "the game did not end";
        EXPECT_EQ(h.A().ThisBoard().Play().intClicks, h.TileCount());
        EXPECT_EQ(Focused(), h.A().FunPears()) << "the dancing picture did not take the board's place";
        Key(Qt::Key_Space);
        EXPECT_EQ(h.A().ThisGame.Status, 1) << "Space on the dancing picture started no game";
        EXPECT_EQ(Focused(), h.Tile(0));
    }
}

TEST_F(KeyboardPlay, TabGoesFromTheBoardOverEveryIconInOrderAndBack) {
    const QStringList order = {"imgImage(0)", "imgImage(1)", "imgImage(2)", "imgImage(3)", "imgImage(4)",
                               "imgLevel(0)", "imgLevel(1)", "imgSound(0)", "imgSound(1)", "imgStrategy(0)",
                               "imgStrategy(1)", "imgPreview(7)"};
    Key(Qt::Key_Right);
    QWidget* board = Focused();
    for (const QString& name : order) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused() ? Focused()->objectName() : QString(), name);
    }
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), board) << "Tab after the last icon goes back to the board's focused tile";
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Focused() ? Focused()->objectName() : QString(), order[i]);
    }
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), board);

    // Space on an icon is a click on it: sound off keeps the game and the focus.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), Icon("imgSound(1)"));
    Key(Qt::Key_Space);
    EXPECT_FALSE(h.A().ThisGame.Sound);
    EXPECT_EQ(Focused(), Icon("imgSound(1)"));

    // At game over the dancing picture is the board's stop.
    h.PlayToTheEnd();
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    Focused()->setFocus();
    h.A().FunPears()->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), Icon("imgImage(0)"));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), h.A().FunPears());
}

// Keys pressed while a pair is judged wait, as clicks do, and are handled after the pause in order.
TEST_F(KeyboardPlay, KeysDuringTheJudgingPauseAreHandledAfterItInOrder) {
    // Two tiles that do not match, the second with a third tile right of it.
    const auto keyOf = [this](int i) { return h.A().ThisGame.Tiles.Item(i + 1)->MatchKey; };
    int x = -1, y = -1;
    for (int i = 0; i < h.TileCount() && x < 0; ++i)
        for (int j = 0; j < h.TileCount() && x < 0; ++j)
            if (i != j && keyOf(i) != keyOf(j) && j % RowLength() < RowLength() - 1 && j + 1 != i) x = i, y = j;
    ASSERT_GE(x, 0);
    const int third = y + 1;
    Turn(x);
    GoTo(y);
    h.OnPause = [&](int) {
        // Each key waits in the queue and then goes to whatever has the focus by then.
        for (const int key : {Qt::Key_Right, Qt::Key_Space})
            QMetaObject::invokeMethod(qApp, [key] { Key(key); }, Qt::QueuedConnection);
    };
    Key(Qt::Key_Space);
    h.OnPause = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(h.Tag(x), QStringLiteral("1"));
    EXPECT_EQ(h.Tag(y), QStringLiteral("1"));
    EXPECT_EQ(FocusedTile(), third);
    EXPECT_EQ(h.Tag(third), QStringLiteral("2")) << "the waiting Space did not turn the tile the waiting Right reached";
    EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, third + 1);
    EXPECT_EQ(h.Pauses.size(), 1u);
}

// The ring: hidden in the mouse game, shown from the first key press, hidden again by a click.
TEST_F(KeyboardPlay, TheRingShowsAfterAKeyPressOnlyAndAClickHidesItAgain) {
    QWidget* client = h.A().centralWidget();
    const QImage before = client->grab().toImage();
    EXPECT_FALSE(h.Keys().Ring()->isVisible()) << "the ring shows before any key";
    Key(Qt::Key_Right);
    ASSERT_TRUE(h.Keys().Ring()->isVisible());
    EXPECT_EQ(h.Keys().Ring()->Target(), h.Tile(1));
    EXPECT_NE(client->grab().toImage(), before);
    Key(Qt::Key_Left);
    h.ClickControl(h.Find<QWidget>(QStringLiteral("lblVeil"))->parentWidget()); // the yellow ground
    EXPECT_FALSE(h.Keys().Ring()->isVisible()) << "a mouse click left the ring up";
    EXPECT_EQ(client->grab().toImage(), before) << "the mouse game's picture changed";
    Key(Qt::Key_Tab);
    EXPECT_EQ(h.Keys().Ring()->Target(), Icon("imgImage(0)"));
    h.ClickTile(5);
    EXPECT_FALSE(h.Keys().Ring()->isVisible());
}

// WCAG's relative luminance of a colour, and the contrast of two.
double Luminance(QRgb c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Measures the ring around the focused control on the window's picture against the same picture
// without it. On each side, along its whole length, the ring's pixels that stand out by at least
// 3 : 1 from what they cover make a band at least 3 px thick, and beside every pixel that borders
// the ring, inside or out, some pixel of the ring stands out from it by 3 : 1. Inside the band the
// control shows as before, and outside the ring nothing has changed. Returns the thinnest side.
int ExpectVisibleRing(ArenaHarness& h, const char* what) {
    SCOPED_TRACE(what);
    QWidget* client = h.A().centralWidget();
    const FocusRing* ring = h.Keys().Ring();
    EXPECT_TRUE(ring->isVisible());
    if (!ring->isVisible()) return 0;
    const QRect r = ring->RingRect();
    const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const_cast<FocusRing*>(ring)->hide();
    const QImage bare = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const_cast<FocusRing*>(ring)->show();
    const int band = FocusRing::Band;
    const auto stands = [&](QPoint at) { return Contrast(shown.pixel(at), bare.pixel(at)) >= 3.0; };
    // Each side's cross-sections, from the ring's outer edge inwards over both bands.
    int thinnest = 2 * band;
    double worstBeside = 100;
    const struct Side {
        const char* Name;
        QPoint Start, Along, Inwards;
        int Length;
    } sides[] = {
        {"top", r.topLeft(), {1, 0}, {0, 1}, r.width()},
        {"bottom", r.bottomLeft(), {1, 0}, {0, -1}, r.width()},
        {"left", r.topLeft(), {0, 1}, {1, 0}, r.height()},
        {"right", r.topRight(), {0, 1}, {-1, 0}, r.height()},
    };
    for (const Side& side : sides) {
        int sideThinnest = 2 * band;
        for (int i = 2 * band; i < side.Length - 2 * band; ++i) {
            const QPoint edge = side.Start + side.Along * i;
            if (!shown.rect().contains(edge) || !shown.rect().contains(edge + side.Inwards * (2 * band - 1))) continue;
            int run = 0, longest = 0;
            double besideOut = 0, besideIn = 0;
            const QPoint out = edge - side.Inwards, in = edge + side.Inwards * (2 * band);
            for (int d = 0; d < 2 * band; ++d) {
                const QPoint at = edge + side.Inwards * d;
                run = stands(at) ? run + 1 : 0;
                longest = std::max(longest, run);
                if (bare.rect().contains(out)) besideOut = std::max(besideOut, Contrast(shown.pixel(at), bare.pixel(out)));
                besideIn = std::max(besideIn, Contrast(shown.pixel(at), bare.pixel(in)));
            }
            sideThinnest = std::min(sideThinnest, longest);
            worstBeside = std::min(worstBeside, besideIn);
            if (bare.rect().contains(out)) worstBeside = std::min(worstBeside, besideOut);
        }
        EXPECT_GE(sideThinnest, 3) << "on its " << side.Name << " side the ring stands out from what it covers in a band only "
                                   << sideThinnest << " px thick";
        thinnest = std::min(thinnest, sideThinnest);
    }
    EXPECT_GE(worstBeside, 3.0) << "somewhere beside the ring no pixel of it stands out by 3 : 1";
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool inRing = r.contains(x, y) &&
                                std::min({x - r.left(), r.right() - x, y - r.top(), r.bottom() - y}) < 2 * band;
            if (!inRing && shown.pixel(x, y) != bare.pixel(x, y)) {
                ADD_FAILURE() << "the ring changed the picture outside its bands at " << x << ", " << y;
                return thinnest;
            }
        }
    return thinnest;
}

QStringList TilePictures() {
    QStringList names{QStringLiteral("Sound")};
    for (const auto& [from, to] : {std::pair{1, 57}, {101, 126}, {201, 240}, {301, 320}})
        for (int n = from; n <= to; ++n) names << QStringLiteral("pic%1").arg(n);
    return names;
}

// The mean luminance of a picture, to find the lightest and the darkest face.
double MeanLuminance(const QImage& picture) {
    const QImage small = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) sum += Luminance(small.pixel(x, y));
    return small.isNull() ? 0 : sum / (small.width() * small.height());
}

TEST_F(KeyboardPlay, TheRingStandsOutOnEveryBackgroundItCanSitOn) {
    h.A().MenuItem(22)->trigger(); // four rows: a tile with face-down neighbours on every side
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    ExpectVisibleRing(h, "a face-down tile among face-down tiles");
    const int focused = 5;
    const int neighbours[] = {0, 1, 2, 4, 6, 8, 9, 10};
    ImageControl* tile = h.Tile(focused);
    QString lightest, darkest;
    double light = -1, dark = 2;
    for (const QString& face : TilePictures()) {
        const double l = MeanLuminance(LoadAssetPicture(face));
        if (l > light) light = l, lightest = face;
        if (l < dark) dark = l, darkest = face;
    }
    // Every face, first among face-down neighbours, then among face-up neighbours of the other extreme.
    int thinnest = 2 * FocusRing::Band;
    for (const bool faceUpAround : {false, true}) {
        for (const QString& face : TilePictures()) {
            const double l = MeanLuminance(LoadAssetPicture(face));
            const QString around = l - dark > light - l ? darkest : lightest;
            for (const int n : neighbours)
                h.Tile(n)->SetPicture(faceUpAround ? LoadAssetPicture(around) : h.A().ThisGame.PictureInPlay());
            tile->SetPicture(LoadAssetPicture(face));
            thinnest = std::min(thinnest, ExpectVisibleRing(h, qPrintable(QStringLiteral("a tile showing %1 among %2")
                                                                              .arg(face, faceUpAround ? around : QStringLiteral("face-down tiles")))));
        }
    }
    std::printf("the ring's thinnest side over every face: %d px\n", thinnest);
    h.A().NewGame();
    const auto [a, b] = h.Pairs()[0];
    h.ClickTile(a);
    h.ClickTile(b);
    GoTo(a);
    Key(Qt::Key_Space); // nothing: the tile is cleared, the ring sits on the yellow ground
    ExpectVisibleRing(h, "a cleared tile");
    // The first tile of the board, beside the red band.
    GoTo(0);
    ExpectVisibleRing(h, "the first tile, beside the red band");
    for (const char* icon : {"imgImage(0)", "imgImage(1)", "imgImage(2)", "imgImage(3)", "imgImage(4)", "imgLevel(0)",
                             "imgLevel(1)", "imgSound(0)", "imgSound(1)", "imgStrategy(0)", "imgStrategy(1)",
                             "imgPreview(7)"}) {
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), Icon(icon));
        ExpectVisibleRing(h, icon);
    }
    h.PlayToTheEnd();
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backtab);
    ASSERT_EQ(Focused(), h.A().FunPears()) << (Focused() ? Focused()->objectName().toStdString() : "nothing");
    ExpectVisibleRing(h, "the dancing picture");
}

// A screen reader acts on the window while another window is the active one: the board's focused
// tile, from which the keys and the scan go on, follows the action as it does in the active window.
TEST_F(KeyboardPlay, TheBoardsFocusedTileFollowsAnActionWhileTheWindowIsNotActive) {
    h.A().ThisGame.Speed = 7;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(h.A().isActiveWindow());
    h.A().ActOn(h.Tile(6));
    EXPECT_EQ(h.Keys().FocusedTile(), 6);
    EXPECT_EQ(h.Tag(6), QStringLiteral("2"));
    h.A().ActOn(Icon("imgSound(1)"));
    EXPECT_EQ(h.Keys().FocusedTile(), 6) << "the board's tile was not kept while the focus is on the choice panel";
    other.hide();
    h.A().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.A()));
    ASSERT_EQ(Focused(), Icon("imgSound(1)"));
    for (int tabs = 0; tabs < 4; ++tabs) Key(Qt::Key_Tab); // past the last icon, back to the board
    EXPECT_EQ(Focused(), h.Tile(6)) << "Tab did not come back to the tile the action turned";
    Key(Qt::Key_Right);
    EXPECT_EQ(FocusedTile(), 7);
}

// A window made smaller than its design and then larger again still shows the whole ring round a
// tile that took the focus while it was small, and round one reached after.
TEST_F(KeyboardPlay, TheRingFollowsTheWindowWhenItGrowsAgain) {
    const QSize designed = h.A().size();
    h.A().resize(designed.width() / 3, designed.height() / 3);
    QApplication::processEvents();
    h.A().MenuItem(22)->trigger();
    Key(Qt::Key_End); // the last tile, outside the small window
    h.A().resize(designed);
    QApplication::processEvents();
    ASSERT_EQ(h.A().centralWidget()->size().height(), designed.height() - h.A().menuBar()->height());
    ExpectVisibleRing(h, "the last tile, focused while the window was small");
    Key(Qt::Key_Up);
    ExpectVisibleRing(h, "the tile above it, reached once the window had grown");
}

} // namespace

namespace {

// The menu bar is reached from the keyboard with F10 or Alt, and its shortcuts still work.
TEST_F(KeyboardPlay, F10OrAltReachesTheMenuBar) {
    for (const int key : {Qt::Key_Alt, Qt::Key_F10}) {
        SCOPED_TRACE(key);
        Key(key);
        QMenuBar* bar = h.A().menuBar();
        EXPECT_TRUE(bar->activeAction() != nullptr || QApplication::activePopupWidget() != nullptr)
            << "the menu bar was not reached";
        Key(Qt::Key_Escape);
        if (QApplication::activePopupWidget()) Key(Qt::Key_Escape);
        h.A().activateWindow();
    }
}

} // namespace
