// The Progress window on the screen it opens on, run once for each screen and scale (the screen is
// the offscreen platform's, set for each run): it stands wholly on the screen with its buttons in
// sight, it can be made smaller, and it opens again at the place and size the player left it at. A
// picture of it goes to the screens folder, to look at.
#include "progress/gamestablemodel.h"
#include "progress/progressroom.h"
#include "progress/progresswindow.h"
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.left()) + ", " +
           std::to_string(r.top());
}

ProgressRoom& RoomOf(ArenaHarness& h) {
    auto* room = h.A().findChild<ProgressRoom*>();
    if (!room) throw std::runtime_error("no record of games attached to the window");
    room->SetWindowMaker([](ProgressRecord& record, QWidget* parent) { return new ProgressWindow(record, parent); });
    return *room;
}

ProgressWindow& OpenFromTheMenu(ArenaHarness& h) {
    RoomOf(h).ProgressItem()->trigger();
    auto* window = static_cast<ProgressWindow*>(RoomOf(h).Window());
    if (!window) throw std::runtime_error("Game > Progress... opened no window");
    if (!QTest::qWaitForWindowExposed(window)) ADD_FAILURE() << "the Progress window is not shown";
    return *window;
}

// The whole window on the screen's free area, and each of its buttons in sight: on the screen and
// not cut off by the window.
void ExpectWhollyOnTheScreen(ProgressWindow& window, const QRect& screen) {
    const QRect outer = window.frameGeometry();
    EXPECT_TRUE(screen.contains(outer)) << "the Progress window stands " << Describe(outer);
    auto* buttons = window.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons()) {
        SCOPED_TRACE(b->text().toStdString());
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible());
        EXPECT_GE(b->height(), b->sizeHint().height()) << "the button is squeezed to " << b->height() << " pixels high";
        EXPECT_GE(b->width(), b->sizeHint().width()) << "the button is squeezed to " << b->width() << " pixels wide";
        EXPECT_TRUE(screen.contains(at)) << "the button stands off the screen, " << Describe(at);
        EXPECT_TRUE(window.rect().contains(QRect(b->mapTo(&window, QPoint(0, 0)), b->size())))
            << "the window cuts the button off at " << Describe(QRect(b->mapTo(&window, QPoint(0, 0)), b->size()));
    }
}

TEST(ProgressOnTheScreen, StandsOnTheScreenWithItsButtonsInSightAndOpensAgainWhereItWasLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE("a screen of " + Describe(screen) + " at scale " +
                 std::to_string(QGuiApplication::primaryScreen()->devicePixelRatio()));
    ArenaHarness h;
    h.Screen = screen.size();
    h.Open();
    h.A().ThisGame.Speed = 1;
    h.PlayToTheEnd(20);
    ASSERT_TRUE(RoomOf(h).WaitUntilOpen().WaitForWrites(std::chrono::seconds(10)));
    ProgressWindow* window = &OpenFromTheMenu(h);
    ExpectWhollyOnTheScreen(*window, screen);
    QTRY_COMPARE(window->Table().Games().size(), size_t(1));
    window->grab().save(QDir(QStringLiteral(PROGRESS_SCREENS_DIR))
                            .filePath(QStringLiteral("progress-%1x%2-at-%3.png")
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(QGuiApplication::primaryScreen()->devicePixelRatio())));

    // Every stop of Tab is brought into sight as the focus reaches it.
    window->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == window);
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* first = window->findChild<QComboBox*>();
    first->setFocus();
    QList<QWidget*> stops;
    for (QWidget* w = first; w && !stops.contains(w); w = QApplication::focusWidget()) {
        stops << w;
        if (area->isAncestorOf(w)) {
            SCOPED_TRACE(w->accessibleName().toStdString());
            const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
            const QRect seen(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
            const QRect part = seen & whole;
            EXPECT_TRUE(part.width() >= std::min(whole.width(), 40) && part.height() >= std::min(whole.height(), 20))
                << "the control with the focus is out of sight at " << Describe(whole) << ", the window shows " << Describe(seen);
        }
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_GE(stops.size(), 6) << "Tab goes round only " << stops.size() << " stops";

    // It can be made as small as half the smallest of these screens, its buttons still in sight.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(least.width(), 400) << "the window cannot be made narrower than " << least.width();
    EXPECT_LE(least.height(), 256) << "the window cannot be made lower than " << least.height();
    const QRect left(screen.left() + 16, screen.top() + 24, std::max(least.width(), screen.width() / 2),
                     std::max(least.height(), screen.height() / 2));
    window->setGeometry(left);
    QApplication::processEvents();
    ExpectWhollyOnTheScreen(*window, screen);
    window->close();
    QTRY_VERIFY(RoomOf(h).Window() == nullptr);
    h.A().close();
    const QByteArray file = h.ReadSettingsFile();
    const QByteArray line = QStringLiteral("ProgressWindow=%1,%2,%3,%4\r\n").arg(left.x()).arg(left.y()).arg(left.width()).arg(left.height()).toLatin1();
    EXPECT_TRUE(file.contains(line)) << "the size left is not kept: " << file.toStdString();

    // The next run opens it where it was left.
    {
        ArenaHarness next;
        next.Screen = screen.size();
        next.WriteSettings(file);
        next.Open();
        window = &OpenFromTheMenu(next);
        EXPECT_EQ(window->geometry(), left) << "the window opens again at " << Describe(window->geometry()) << ", not "
                                            << Describe(left);
    }
    // A place left on a larger screen is brought onto this one.
    ArenaHarness moved;
    moved.Screen = screen.size();
    moved.WriteSettings("[Game Settings]\r\nProgressWindow=1500,1200,2400,1600\r\n");
    moved.Open();
    window = &OpenFromTheMenu(moved);
    ExpectWhollyOnTheScreen(*window, screen);
}

} // namespace
