// The window under a real window manager (openbox on a private Xvfb, started by the test runner,
// its display in TWINDLE_WM_DISPLAY): where the frame stands, how it is sized, and what a player's
// clicks and keys, sent through the X server as a person sends them, do to the help pop-up.
#include "tests/common/arena_harness.h"
#include "app/desktopseams.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

bool HaveWindowManager() { return !qEnvironmentVariableIsEmpty("TWINDLE_WM_DISPLAY"); }

#define NEED_WINDOW_MANAGER()                                                                          \
    do {                                                                                               \
        if (!HaveWindowManager()) GTEST_SKIP() << "no window manager display (tests/run-tests.sh starts one)"; \
    } while (false)

// Sends input to the X server as a person would, through the XTEST extension.
void Xdo(const QStringList& args) {
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(xdo.waitForFinished(20000)) << "xdotool hangs";
    ASSERT_EQ(xdo.exitCode(), 0) << "xdotool " << args.join(u' ').toStdString() << ": "
                                 << xdo.readAllStandardError().toStdString();
}

// The X server counts device pixels: at a desktop scale other than 1 they are not the window's.
QStringList At(const QWidget* w, QPoint local) {
    const QPoint p = (QPointF(w->mapToGlobal(local)) * w->devicePixelRatioF()).toPoint();
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
}

void ClickAt(const QWidget* w, QPoint local, const QString& key = {}) {
    QStringList args = At(w, local);
    if (!key.isEmpty()) args << QStringLiteral("keydown") << key;
    args << QStringLiteral("click") << QStringLiteral("1");
    if (!key.isEmpty()) args << QStringLiteral("keyup") << key;
    Xdo(args);
}

bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

// Gives the window manager time to deliver what follows an action (focus changes, configure
// events), then lets the game handle it: the state only counts once it has stayed put.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The real main window on the window manager's display, on the whole real screen; with the
// desktop's real pause when asked, before whose next run the player's input given is sent.
struct WmArena : ArenaHarness {
    std::function<void()> BeforeNextPause;

    frmArena& OpenOnScreen(bool realPause = false) {
        ArenaSeams seams;
        if (realPause) seams = DesktopSeams(Sound, SettingsPath());
        seams.TimeOfDay = [this] { return Clock; };
        seams.Pause = [this, real = seams.Pause](int ms) {
            Pauses.push_back(ms);
            if (auto input = std::exchange(BeforeNextPause, nullptr)) input();
            if (real) real(ms);
        };
        seams.Sound = &Sound;
        seams.SettingsPath = SettingsPath();
        Arena = std::make_unique<frmArena>(std::move(seams));
        Arena->show();
        EXPECT_TRUE(WaitFor([this] { return QApplication::activeWindow() == Arena.get(); }))
            << "the window manager never gave the window the focus";
        // The frame is known once the window manager has put it round the window.
        EXPECT_TRUE(WaitFor([this] { return Arena->OuterRect() != Arena->geometry(); }))
            << "the window manager drew no frame";
        Settle();
        return *Arena;
    }
    const frmHelp* Popup() const { return Arena->HelpWindow(); }
    bool PopupUpAndFocused() const {
        return Popup() && Popup()->isVisible() && !Popup()->Unloading() && QApplication::activeWindow() == Popup();
    }
    // The place the pop-up's top-left corner belongs for the main window as it stands, in pixels.
    QPoint PopupPlace() const {
        const QRect outer = Arena->OuterRect();
        const QPoint at = frmArena::HelpPlacement(outer.top() * 15, outer.left() * 15, outer.height() * 15, outer.width() * 15);
        return {qRound(at.x() / 15.0), qRound(at.y() / 15.0)};
    }
    void ShowPopup(int16_t topic) {
        Arena->MenuItem(topic)->trigger();
        ASSERT_TRUE(WaitFor([this] { return PopupUpAndFocused(); })) << "the pop-up never took the focus";
        Settle();
    }
};

class WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_WINDOW_MANAGER();
        h.OpenOnScreen();
    }
    WmArena h;
};

// Centred with its frame and title bar, or, where the screen is too small for it (a large scale
// factor, a small screen), with the frame's top-left corner on the screen's free area so that the
// title bar and the menus can be reached.
TEST_F(WindowManager, TheFrameIsCentredOnTheScreenWithItsTopLeftCornerOnIt) {
    const QScreen* screen = h.A().screen();
    const QSize size = screen->size();
    const QRect area = screen->availableGeometry();
    const auto leftFor = [&](const QRect& r) {
        return std::max<int>(area.left(), qRound((size.width() * 15 - r.width() * 15) / 2 / 15.0));
    };
    const auto topFor = [&](const QRect& r) {
        return std::max<int>(area.top(), qRound((size.height() * 15 - r.height() * 15) / 2 / 15.0));
    };
    // On a busy machine the window manager may carry out the game's move a little after the frame
    // first shows; the place only counts once it has been given that time.
    WaitFor([&] {
        const QRect r = h.A().OuterRect();
        return std::abs(r.left() - leftFor(r)) <= 1 && std::abs(r.top() - topFor(r)) <= 1;
    }, 5000);
    const QRect outer = h.A().OuterRect();
    const int left = leftFor(outer);
    const int top = topFor(outer);
    SCOPED_TRACE(QStringLiteral("frame %1 x %2 at %3, %4 on a screen of %5 x %6")
                     .arg(outer.width()).arg(outer.height()).arg(outer.left()).arg(outer.top())
                     .arg(size.width()).arg(size.height()).toStdString());
    EXPECT_NEAR(outer.left(), left, 1) << "the frame is not centred across";
    EXPECT_NEAR(outer.top(), top, 1) << "the frame is not centred down, or its title bar is off the screen";
}

// The frame can be made larger and smaller; the yellow background shows beyond the design area and
// nothing moves or scales.
TEST_F(WindowManager, TheFrameIsSizableBothWaysAndNothingMoves) {
    const QRect band = h.Find<ShapeControl>(QStringLiteral("Shape1"))->geometry();
    const QRect speed = h.Find<SpeedBar>(QStringLiteral("hsbSpeed"))->geometry();
    const QRect tile = h.Tile(0)->geometry();
    const QSize design = h.A().size();
    const int menuBar = design.height() - h.A().centralWidget()->height();
    const QString id = QString::number(h.A().winId());
    for (const QSize wanted : {design + QSize(120, 90), design - QSize(150, 120)}) {
        SCOPED_TRACE(QStringLiteral("the window sized to %1 x %2").arg(wanted.width()).arg(wanted.height()).toStdString());
        Xdo({QStringLiteral("windowsize"), id, QString::number(wanted.width()), QString::number(wanted.height())});
        EXPECT_TRUE(WaitFor([&] { return h.A().size() == wanted; }, 5000))
            << "the window manager kept the window at " << h.A().width() << " x " << h.A().height();
        Settle();
        EXPECT_EQ(h.Find<ShapeControl>(QStringLiteral("Shape1"))->geometry(), band);
        EXPECT_EQ(h.Find<SpeedBar>(QStringLiteral("hsbSpeed"))->geometry(), speed);
        EXPECT_EQ(h.Tile(0)->geometry(), tile);
        if (wanted.width() > design.width()) {
            QWidget* client = h.A().centralWidget();
            EXPECT_EQ(client->size(), wanted - QSize(0, menuBar))
                << "the client area does not fill the frame";
            const QImage shot = client->grab().toImage();
            for (const QPoint p : {QPoint(design.width() + 50, 200), QPoint(100, client->height() - 20),
                                   QPoint(client->width() - 1, client->height() - 1)}) {
                SCOPED_TRACE(QStringLiteral("at %1, %2").arg(p.x()).arg(p.y()).toStdString());
                EXPECT_EQ(shot.pixelColor(p), QColor(255, 255, 0)) << "beyond the design area is not yellow";
            }
        }
    }
}

// What the screen shows of the design area, read from the X server as the player sees it.
QImage DesignAreaOnScreen(const frmArena& a) {
    const QWidget* client = a.centralWidget();
    const QPoint at = client->mapToGlobal(QPoint(0, 0));
    return a.screen()->grabWindow(0, at.x(), at.y(), 555, 446).toImage().convertToFormat(QImage::Format_RGB32);
}

// Made larger, the frame shows more yellow beyond the design area and not one pixel of the design
// area changes: the red band stays whole to its first column.
TEST_F(WindowManager, TheDesignAreaStaysTheSameWhenTheFrameIsMadeLarger) {
    const QImage before = DesignAreaOnScreen(h.A());
    const QSize wanted = h.A().size() + QSize(160, 120);
    Xdo({QStringLiteral("windowsize"), QString::number(h.A().winId()), QString::number(wanted.width()),
         QString::number(wanted.height())});
    ASSERT_TRUE(WaitFor([&] { return h.A().size() == wanted; }, 5000))
        << "the window manager kept the window at " << h.A().width() << " x " << h.A().height();
    Settle();
    const QImage after = DesignAreaOnScreen(h.A());
    ASSERT_EQ(after.size(), before.size());
    for (int y = 0; y <= 100; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_EQ(after.pixelColor(0, y), QColor(255, 0, 0)) << "the red band's first column is not red";
    }
    int changed = 0;
    QPoint first;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && changed++ == 0) first = QPoint(x, y);
    EXPECT_EQ(changed, 0) << "pixels of the design area changed, the first at " << first.x() << ", " << first.y();
}

// However large the desktop's scale, the whole window is on the screen's free area, with the bottom
// row of tiles, the preview icon and the speed bar, and a click on the last tile turns it. The runner
// also runs this at scales where the screen cannot hold the design whole.
TEST_F(WindowManager, TheWholeBoardIsOnTheScreenAndPlayable) {
    h.A().MenuItem(23)->trigger(); // level Three: the bottom row of tiles is the lowest
    Settle();
    const QRect area = h.A().screen()->availableGeometry();
    WaitFor([&] { return area.contains(h.A().OuterRect()); }, 5000);
    const QRect outer = h.A().OuterRect();
    EXPECT_TRUE(area.contains(outer)) << "the frame, " << outer.width() << " x " << outer.height() << " at "
                                      << outer.left() << ", " << outer.top() << ", is not on the screen of "
                                      << area.width() << " x " << area.height();
    const int last = h.TileCount() - 1;
    const std::pair<const char*, QWidget*> seen[] = {
        {"the last tile", h.Tile(last)}, {"the first tile of the bottom row", h.Tile(last - 4)},
        {"the preview icon", h.Image(QStringLiteral("imgPreview(7)"))}, {"the speed bar", h.A().SpeedControl()}};
    for (const auto& [what, w] : seen) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(r)) << what << " is off the screen";
        EXPECT_TRUE(outer.contains(r)) << what << " is outside the window";
    }
    QWidget* client = h.A().centralWidget();
    const QImage shot = h.A().screen()->grabWindow(0, outer.left(), outer.top(), outer.width(), outer.height()).toImage();
    const QString dir = QStringLiteral(ARENA_SCREENS_DIR);
    QDir().mkpath(dir);
    shot.save(QDir(dir).filePath(QStringLiteral("wm-scale-%1.png").arg(h.A().devicePixelRatioF())));
    EXPECT_NEAR(double(client->width()) / client->height(), 555.0 / 446.0, 0.01) << "the design's shape is not kept";
    ClickAt(h.Tile(last), QPoint(h.Tile(last)->width() / 2, h.Tile(last)->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == last + 1; }, 5000))
        << "the click where the last tile is drawn did not turn it";
}

// The pop-up has a thin frame on every side and no title bar; its client area keeps its size and
// its outer corner stands where the main window's outer rectangle puts it.
TEST_F(WindowManager, ThePopUpHasAThinFrameAndNoTitleBar) {
    h.ShowPopup(53);
    const frmHelp* p = h.Popup();
    const QRect outer = p->frameGeometry();
    const QRect client = QRect(p->Picture()->mapToGlobal(QPoint(0, 0)), QSize(303, 72));
    EXPECT_EQ(outer.topLeft(), h.PopupPlace());
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    for (const int side : {frame.left(), frame.top(), frame.right(), frame.bottom()}) {
        EXPECT_GE(side, 1) << "a side of the pop-up has no frame";
        EXPECT_LE(side, 4) << "the pop-up has a title bar or a thick frame";
    }
    EXPECT_EQ(p->minimumSize(), p->maximumSize()) << "the pop-up can be resized";
    // What the screen shows: a light edge on the top and left, a dark one on the bottom and right.
    const QImage shot = h.A().screen()->grabWindow(0, outer.left(), outer.top(), outer.width(), outer.height()).toImage();
    const int midX = outer.width() / 2, midY = outer.height() / 2;
    EXPECT_GT(shot.pixelColor(0, midY).lightness(), 0xC0) << "no light edge on the left";
    EXPECT_GT(shot.pixelColor(midX, 0).lightness(), 0xC0) << "no light edge on the top";
    EXPECT_LT(shot.pixelColor(outer.width() - 1, midY).lightness(), 0x90) << "no dark edge on the right";
    EXPECT_LT(shot.pixelColor(midX, outer.height() - 1).lightness(), 0x90) << "no dark edge at the bottom";
}

// A second text asked for while the pop-up is up, by the click that also takes the focus from it.
struct SecondText {
    const char* Case;
    int16_t Strategy;       // 2 for Type Match
    int16_t FirstTopic;     // shown first, from the menu
    const char* Click;      // "tile" (Shift-click on tile 2), "sound-on" or "help-menu" (Game Levels)
};
void PrintTo(const SecondText& c, std::ostream* os) { *os << c.Case; }

class SecondTexts : public ::testing::TestWithParam<SecondText> {
protected:
    void SetUp() override {
        NEED_WINDOW_MANAGER();
        h.OpenOnScreen();
    }
    WmArena h;
};

TEST_P(SecondTexts, TheSecondTextShowsInThePopUpAtItsPlace) {
    const SecondText& c = GetParam();
    const std::string click = c.Click;
    if (c.Strategy == 2) h.A().MenuItem(42)->trigger();
    if (click == "sound-on") h.A().MenuItem(33)->trigger(); // sound off, so that the icon turns it on
    Settle();
    h.ShowPopup(c.FirstTopic);
    QString expected;
    if (click == "tile") {
        ClickAt(h.Tile(2), QPoint(20, 20), QStringLiteral("shift"));
        expected = h.A().ThisGame.Help(h.A().ThisGame.Tiles.Item(3)->MatchKey);
    } else if (click == "sound-on") {
        ClickAt(h.Image(QStringLiteral("imgSound(0)")), QPoint(5, 20)); // its right part lies under the pop-up
        expected = h.A().ThisGame.Help(61);
    } else {
        QMenuBar* bar = h.A().menuBar();
        auto* help = h.A().findChild<QMenu*>(QStringLiteral("mnuHelp"));
        ASSERT_NE(help, nullptr);
        ClickAt(bar, bar->actionGeometry(help->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return help->isVisible(); })) << "the Help menu did not open";
        Settle();
        ClickAt(help, help->actionGeometry(h.A().MenuItem(53)).center());
        expected = h.A().ThisGame.Help(53);
    }
    ASSERT_TRUE(WaitFor([&] { return h.PopupUpAndFocused() && h.Popup()->Label()->Caption() == expected; }))
        << "no pop-up with the second text";
    Settle();
    ASSERT_TRUE(h.PopupUpAndFocused()) << "the pop-up with the second text went away";
    EXPECT_EQ(h.Popup()->Label()->Caption(), expected);
    EXPECT_EQ(h.Popup()->frameGeometry().topLeft(), h.PopupPlace());
    // And a plain click on the main window still closes it.
    ClickAt(h.Image(QStringLiteral("imgChosen(0)")), QPoint(5, 5));
    EXPECT_TRUE(WaitFor([&] { return h.Popup() == nullptr || !h.Popup()->isVisible(); })) << "the pop-up stayed up";
}

INSTANTIATE_TEST_SUITE_P(
    ClickWhilePopUpIsUp, SecondTexts,
    ::testing::Values(SecondText{"ShiftClickOnAnotherTile", 2, 57, "tile"},
                      SecondText{"SoundOnWithPictures", 1, 51, "sound-on"},
                      SecondText{"HelpMenuItem", 1, 51, "help-menu"}),
    [](const auto& info) { return std::string(info.param.Case); });

// A menu shortcut pressed while the pop-up has the focus closes the pop-up first, then runs its
// command, as the same command chosen from the menu with the mouse does.
struct ShortcutCase {
    const char* Case;
    const char* Keys;
};
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.Case; }

class Shortcuts : public ::testing::TestWithParam<ShortcutCase> {
protected:
    void SetUp() override {
        NEED_WINDOW_MANAGER();
        h.OpenOnScreen();
    }
    WmArena h;
};

TEST_P(Shortcuts, AShortcutClosesThePopUpThenRunsItsCommand) {
    const ShortcutCase& c = GetParam();
    ClickAt(h.Tile(0), QPoint(20, 20));
    ASSERT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == 1; })) << "the first tile did not turn up";
    h.ShowPopup(51);
    QPointer<const frmHelp> popup(h.Popup());
    Xdo({QStringLiteral("key"), QString::fromLatin1(c.Keys)});
    const std::string keys = c.Keys;
    if (keys == "ctrl+n") {
        ASSERT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == -1; })) << "no new game was dealt";
        EXPECT_EQ(h.Tag(0), FaceDownTag) << "the tile stayed face up";
    } else if (keys == "ctrl+p") {
        ASSERT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().intPreviews == 1; })) << "no preview started";
    } else {
        ASSERT_TRUE(WaitFor([&] { return !h.A().isVisible(); })) << "the game did not quit";
    }
    Settle();
    EXPECT_TRUE(popup.isNull() || !popup->isVisible()) << "the pop-up stayed up over the command";
    if (keys != "ctrl+q") {
        EXPECT_EQ(QApplication::activeWindow(), &h.A()) << "the main window did not get the focus back";
    }
}

INSTANTIATE_TEST_SUITE_P(GameMenu, Shortcuts,
                         ::testing::Values(ShortcutCase{"NewGame", "ctrl+n"}, ShortcutCase{"PreviewTiles", "ctrl+p"},
                                           ShortcutCase{"QuitPlaying", "ctrl+q"}),
                         [](const auto& info) { return std::string(info.param.Case); });

// Clicks the player makes through the X server while the real pause of a mismatch is under way
// (sent while the window's thread is held in the pause, then the pause runs its course) wait for
// its end, then are handled in their order: a pair is cleared and the last tile is the next first
// pick.
class RealPause : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_WINDOW_MANAGER();
        h.OpenOnScreen(true);
    }
    WmArena h;
};

TEST_F(RealPause, ClicksThroughTheXServerDuringThePauseAreHandledAfterItInOrder) {
    const auto pairs = h.Pairs();
    ASSERT_GE(pairs.size(), 4u);
    const int a = pairs[0].first, b = pairs[1].first;
    const auto [c, d] = pairs[2];
    const int e = pairs[3].first;
    h.A().ThisGame.Speed = 300;
    ClickAt(h.Tile(a), QPoint(20, 20));
    ASSERT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == a + 1; })) << "the first tile did not turn up";
    h.BeforeNextPause = [&] {
        QStringList clicks;
        for (const int tile : {c, d, e}) clicks << At(h.Tile(tile), QPoint(20, 20)) << QStringLiteral("click") << QStringLiteral("1");
        Xdo(clicks);
    };
    ClickAt(h.Tile(b), QPoint(20, 20));
    ASSERT_TRUE(WaitFor([&] { return h.A().ThisBoard().Play().lngFirstPick == e + 1; }, 20000))
        << "the last tile clicked during the pause did not become the next first pick";
    EXPECT_EQ(h.Pauses.size(), 2u) << "not two pairs judged";
    EXPECT_EQ(h.Tag(a), FaceDownTag);
    EXPECT_EQ(h.Tag(b), FaceDownTag);
    EXPECT_EQ(h.Tag(c), ClearedTag) << "the pair clicked during the pause was not cleared";
    EXPECT_EQ(h.Tag(d), ClearedTag) << "the pair clicked during the pause was not cleared";
    EXPECT_EQ(h.Tag(e), FaceUpTag);
}

} // namespace

// The window manager's display when the runner started one; otherwise every case is skipped. On
// that display the window talks to a session bus as on a desktop: the runner's private one, or none.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (HaveWindowManager()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", qgetenv("TWINDLE_WM_DISPLAY"));
        // The runner's private session bus, or none. With no address given, libdbus would try to
        // start a bus through dbus-launch, which a fresh machine does not have, and loses a buffer
        // on the way, which the sanitizer build reports as a leak at the end of every case.
        const QByteArray bus = qgetenv("TWINDLE_SESSION_BUS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.isEmpty() ? QByteArray("disabled:") : bus);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
