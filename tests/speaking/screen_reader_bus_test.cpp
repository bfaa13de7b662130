// Whether the game leaves its texts to a screen reader, as the desktop says on its session bus:
// the real window on a private X display whose session bus carries at-spi2-core's accessibility
// bus, with accessibility switched on and no screen reader (run-with-accessibility-bus.sh).
#include "speaking/speakingroom.h"
#include "tests/common/arena_harness.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace {

const QByteArray Level2Scored = "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=True\r\nSound=True\r\nStrategy=1\r\n";

// What a screen reader tells the desktop as it starts or stops.
void SetScreenReaderEnabled(bool on) {
    QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled") << QVariant::fromValue(QDBusVariant(on));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(set);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}

class ScreenReaderOnTheBus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus: run through run-with-accessibility-bus.sh";
        SetScreenReaderEnabled(false);
        h.WriteSettings(Level2Scored);
        h.Open();
    }
    void TearDown() override { SetScreenReaderEnabled(false); }
    SpeakingRoom* Room() const { return h.A().findChild<SpeakingRoom*>(); }

    // How many of the icons' names are said when each is clicked in turn.
    int NamesSaid() {
        int said = 0;
        for (const char* icon : {"imgImage(0)", "imgImage(1)", "imgLevel(1)", "imgStrategy(1)", "imgStrategy(0)", "imgLevel(0)"}) {
            h.Speech.Said.clear();
            h.ClickControl(h.Find<QWidget>(QString::fromLatin1(icon)));
            QCoreApplication::processEvents();
            said += int(!h.Speech.Said.empty());
        }
        return said;
    }
    ArenaHarness h;
};

TEST_F(ScreenReaderOnTheBus, WithAccessibilityOnButNoScreenReaderTheIconsAreNamedAloud) {
    // Long enough for the desktop's answer to have come.
    QTest::qWait(300);
    EXPECT_EQ(NamesSaid(), 6) << "the game left its texts to a screen reader that does not run";
}

TEST_F(ScreenReaderOnTheBus, TheGameFollowsAScreenReaderStartingAndStopping) {
    QTest::qWait(300);
    EXPECT_EQ(NamesSaid(), 6) << "before the screen reader starts";
    SetScreenReaderEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Room()->ScreenReaderRunning(); }, 5000)) << "the screen reader's start was missed";
    EXPECT_EQ(NamesSaid(), 0) << "the game talked over the screen reader";
    SetScreenReaderEnabled(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Room()->ScreenReaderRunning(); }, 5000)) << "the screen reader's end was missed";
    EXPECT_EQ(NamesSaid(), 6) << "after the screen reader stopped";
}

} // namespace
