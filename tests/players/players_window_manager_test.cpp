// The players' strip under a real window manager (openbox on the runner's private Xvfb, its display
// in TWINDLE_WM_DISPLAY): the window grows by the strip, and its fitting to the screen and its
// centring count it, so that the strip and the whole board stay on the screen.
#include "tests/common/arena_harness.h"

#include "model/playerssettings.h"
#include "players/playersdialog.h"
#include "players/playersroom.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSpinBox>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

bool HaveWindowManager() { return !qEnvironmentVariableIsEmpty("TWINDLE_WM_DISPLAY"); }

TEST(PlayersWindowManager, TheWindowWithTheStripIsCentredAndWhollyOnTheScreen) {
    if (!HaveWindowManager()) GTEST_SKIP() << "no window manager display (tests/run-tests.sh starts one)";
    ArenaHarness h;
    QByteArray file = "[Game Settings]\r\nLevel=3\r\n";
    for (const auto& [key, value] : PlayersSettings(*Players::Make({Players::DefaultPlayer(0), Players::DefaultPlayer(1),
                                                                    Players::DefaultPlayer(2)})))
        file += (key + QLatin1Char('=') + value).toLatin1() + "\r\n";
    h.WriteSettings(file);
    h.Screen = QGuiApplication::primaryScreen()->size();
    ArenaSeams seams;
    seams.TimeOfDay = [&h] { return h.Clock; };
    seams.Sound = &h.Sound;
    seams.SettingsPath = h.SettingsPath();
    h.Arena = std::make_unique<frmArena>(std::move(seams));
    AttachRooms(*h.Arena);
    h.Arena->show();
    frmArena& a = h.A();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.OuterRect() != a.geometry(); }, 10000)) << "the window manager drew no frame";
    const QRect area = a.screen()->availableGeometry();
    const QSize screen = a.screen()->size();
    const auto placed = [&] {
        const QRect r = a.OuterRect();
        const int left = std::max(area.left(), (screen.width() - r.width()) / 2);
        const int top = std::max(area.top(), (screen.height() - r.height()) / 2);
        return std::abs(r.left() - left) <= 1 && std::abs(r.top() - top) <= 1;
    };
    // On a busy machine the window manager may carry out the game's move a little after the frame first shows.
    (void)QTest::qWaitFor(placed, 5000); // what follows says where the frame is, placed or not
    const QRect outer = a.OuterRect();
    SCOPED_TRACE(QStringLiteral("frame %1 x %2 at %3, %4 on a screen of %5 x %6")
                     .arg(outer.width()).arg(outer.height()).arg(outer.left()).arg(outer.top())
                     .arg(screen.width()).arg(screen.height()).toStdString());
    EXPECT_TRUE(placed()) << "the frame with the strip is not centred";
    if (outer.width() <= area.width() && outer.height() <= area.height()) {
        EXPECT_TRUE(area.contains(outer)) << "the frame is not on the screen";
    }
    const QToolBar* strip = PlayersRoom::Of(&a)->StripBar();
    ASSERT_TRUE(strip->isVisible());
    const QWidget* client = a.centralWidget();
    const QRect stripOnScreen(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    const QRect lastTile(h.Tile(h.TileCount() - 1)->mapToGlobal(QPoint(0, 0)), h.Tile(h.TileCount() - 1)->size());
    EXPECT_TRUE(outer.contains(stripOnScreen)) << "the strip is outside the window";
    EXPECT_TRUE(area.contains(stripOnScreen)) << "the strip is off the screen";
    EXPECT_TRUE(area.contains(lastTile)) << "the last tile is off the screen";
    EXPECT_GE(stripOnScreen.top(), client->mapToGlobal(QPoint(0, client->height())).y()) << "the strip covers the board";
    EXPECT_NEAR(double(client->width()) / client->height(), 555.0 / 446.0, 0.01) << "the design's shape is not kept";
}

// The Players dialog under the window manager, its frame as the window manager draws it: as the
// seats go from one to four it stays wholly on the screen, OK and Cancel with it.
TEST(PlayersWindowManager, ThePlayersDialogStaysWhollyOnTheScreenAsSeatsAreAdded) {
    if (!HaveWindowManager()) GTEST_SKIP() << "no window manager display (tests/run-tests.sh starts one)";
    ArenaHarness h;
    h.Screen = QGuiApplication::primaryScreen()->size();
    ArenaSeams seams;
    seams.TimeOfDay = [&h] { return h.Clock; };
    seams.Sound = &h.Sound;
    seams.SettingsPath = h.SettingsPath();
    h.Arena = std::make_unique<frmArena>(std::move(seams));
    AttachRooms(*h.Arena);
    h.Arena->show();
    frmArena& a = h.A();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    a.findChild<QAction*>(QStringLiteral("mnuOptPlayers"))->trigger();
    PlayersDialog* dialog = PlayersRoom::Of(&a)->Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }, 10000))
        << "the window manager drew no frame round the dialog";
    const QRect area = a.screen()->availableGeometry();
    for (int seats = 1; seats <= Players::MaxPlayers; ++seats) {
        SCOPED_TRACE(std::to_string(seats) + " players");
        dialog->Count()->setValue(seats);
        const auto inside = [&] { return area.contains(dialog->frameGeometry()); };
        (void)QTest::qWaitFor(inside, 3000); // the window manager carries out the move a little later
        const QRect outer = dialog->frameGeometry();
        EXPECT_TRUE(inside()) << "the dialog's frame stands " << outer.width() << " x " << outer.height() << " at "
                              << outer.left() << ", " << outer.top() << " on a screen of " << area.width() << " x "
                              << area.height();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() != QStringLiteral("&OK") && button->text() != QStringLiteral("&Cancel")) continue;
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().remove(u'&').toStdString() << " is off the screen";
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (HaveWindowManager()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", qgetenv("TWINDLE_WM_DISPLAY"));
        const QByteArray bus = qgetenv("TWINDLE_SESSION_BUS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.isEmpty() ? QByteArray("disabled:") : bus);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
