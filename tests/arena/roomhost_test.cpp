// The window as the rooms see it: their menu items land in the named places, the first frame is
// told once, after it is drawn, and the facts they read are the window's own.
#include "arena/controls/labelcontrol.h"
#include "arena/owndeck.h"
#include "tests/common/arena_harness.h"
#include "tests/common/owndecks.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Where a new item of each place must stand among the window's own items.
struct PlaceCase {
    RoomHost::MenuPlace Place;
    const char* Said;
    const char* Menu;        // the menu holding the place
    const char* Before;      // the window's item it stands just before; nullptr: the menu's last
};
const PlaceCase PlaceCases[] = {
    {RoomHost::MenuPlace::GameCommands, "a Game command, before Quit Playing", "mnuGame", "mnuGameQuit"},
    {RoomHost::MenuPlace::Options, "an option, before Switch Scanning", "mnuOpt", "mnuOptScan"},
    {RoomHost::MenuPlace::ImageSets, "an image set, at the end of Images", "mnuImg", nullptr},
    {RoomHost::MenuPlace::HelpCommands, "a Help command, before About", "mnuHelp", "mnuHelpAbout"},
};

TEST(RoomHost, ARoomsMenuItemStandsInItsNamedPlace) {
    ArenaHarness h;
    h.Open();
    RoomHost& host = h.A();
    for (const PlaceCase& c : PlaceCases) {
        SCOPED_TRACE(c.Said);
        QMenu* menu = host.MenuHolding(c.Place);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), c.Menu);
        auto* item = new QAction(QStringLiteral("Room item"), &host);
        host.AddMenuItem(c.Place, item);
        QMenu* submenu = host.AddSubmenu(c.Place, QStringLiteral("Room submenu"));
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(item);
        ASSERT_GE(at, 0) << "the item is not in its menu";
        ASSERT_LT(at + 1, items.size());
        EXPECT_EQ(items[at + 1], submenu->menuAction()) << "a later item does not come after an earlier one";
        if (c.Before)
            EXPECT_EQ(items.value(at + 2), h.Find<QAction>(QString::fromLatin1(c.Before)));
        else
            EXPECT_EQ(at + 2, items.size());
        EXPECT_EQ(submenu->font(), menu->font()) << "the submenu is not in its menu's face";
    }
}

struct PaintCount : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Count;
        return false;
    }
};

TEST(RoomHost, TheFirstFrameIsToldOnceAfterTheBoardIsDrawn) {
    ArenaHarness h;
    ArenaSeams seams;
    seams.TimeOfDay = [] { return 10 * 3600; };
    seams.Pause = [](int) {};
    seams.Sound = &h.Sound;
    seams.SettingsPath = h.SettingsPath();
    frmArena arena(std::move(seams));
    PaintCount paints;
    arena.centralWidget()->installEventFilter(&paints);
    int told = 0;
    int paintedBefore = 0;
    QObject::connect(&arena, &RoomHost::FirstFrameShown, &arena, [&] {
        if (++told == 1) paintedBefore = paints.Count;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0) << "told before the window was shown";
    arena.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&arena));
    EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 5000)) << "the first frame was never told";
    EXPECT_GE(paintedBefore, 1) << "told before the board was drawn";
    arena.centralWidget()->repaint();
    QTest::qWait(20);
    EXPECT_EQ(told, 1) << "a later frame was told as the first";
}

TEST(RoomHost, TheShownTextsAndIconsAreTheWindowsOwn) {
    ArenaHarness h;
    h.Open();
    const RoomHost& host = h.A();
    EXPECT_EQ(host.ShownLabel(RoomHost::Shown::Verdict), h.Label(QStringLiteral("lblWinner")));
    EXPECT_EQ(host.ShownLabel(RoomHost::Shown::ScoreThis), h.Label(QStringLiteral("lblScoreThis")));
    EXPECT_EQ(host.ShownLabel(RoomHost::Shown::ScoreHigh), h.Label(QStringLiteral("lblScoreHigh")));
    EXPECT_EQ(host.ShownLabel(RoomHost::Shown::ScoreLast), h.Label(QStringLiteral("lblScoreLast")));
    EXPECT_EQ(host.ShownLabel(RoomHost::Shown::ImageCaption), h.Label(QStringLiteral("lblImage")));
    const char* tabOrder[] = {"imgImage(0)", "imgImage(1)", "imgImage(2)",    "imgImage(3)",    "imgImage(4)",  "imgLevel(0)",
                              "imgLevel(1)", "imgSound(0)", "imgSound(1)",    "imgStrategy(0)", "imgStrategy(1)", "imgPreview(7)"};
    const QList<ImageControl*> icons = host.ChoiceIcons();
    ASSERT_EQ(icons.size(), qsizetype(std::size(tabOrder)));
    for (qsizetype i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(tabOrder[i]);
        EXPECT_EQ(icons[i], h.Image(QString::fromLatin1(tabOrder[i])));
    }
    EXPECT_EQ(host.LevelItem(GameLevel::Two), h.Find<QAction>(QStringLiteral("mnuLevel2")));
    EXPECT_EQ(host.ScanningItem(), h.Find<QAction>(QStringLiteral("mnuOptScan")));
}

// An own set of six picture pairs under a name, drawn as blank faces.
class NamedDeck final : public BlankFacedDeck {
public:
    explicit NamedDeck(const QString& name) : BlankFacedDeck(Pictures(name)) {}

private:
    static OwnSet Pictures(const QString& name) {
        OwnSet set;
        set.Name = name;
        for (int i = 0; i < 6; ++i) set.Pairs.push_back({{{OwnCardKind::Picture, QStringLiteral("card%1").arg(i), {}}}, QString()});
        return set;
    }
};

// The own set's name under the icons: whole where it fits, and where it does not, as much of it as
// fits with "…" at the end, never only its first word; the whole name stays the label's text.
TEST(RoomHost, AnOwnSetsNameUnderTheIconsIsShownWholeOrCutWithAnEllipsis) {
    ArenaHarness h;
    h.Open();
    const struct {
        const char* name;
        bool fits;
    } cases[] = {{"Pets", true},
                 {"Sixty Farm Animals", true},
                 {"Grandma's garden birds", true},
                 {"Our summer by the sea at Grandma's house", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        h.A().UseOwnDeck(std::make_shared<NamedDeck>(name));
        const LabelControl* label = h.A().ShownLabel(RoomHost::Shown::ImageCaption);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), name);
        const QString shown = label->ShownText();
        if (c.fits) {
            EXPECT_EQ(shown, name);
            EXPECT_TRUE(label->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_GT(shown.size(), name.indexOf(u' ') + 1) << "only the first word is shown: " << shown.toStdString();
            EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_EQ(label->toolTip(), name);
        }
    }
}

} // namespace
