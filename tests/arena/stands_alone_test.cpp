// The window is the form on its own: built and played to the end with nothing of access/ attached
// (the screen reader's view of its controls), and this program does not even link it.
#include "arena/frmarena.h"
#include "tests/common/sounds.h"

#include <QAccessible>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(TheFormStandsAlone, AWholeGameIsPlayedByTheMouseWithNothingAttached) {
    QTemporaryDir dir;
    RecordingSound sound;
    ArenaSeams seams;
    seams.TimeOfDay = [] { return 10 * 3600; };
    int pauses = 0;
    seams.Pause = [&pauses](int) { ++pauses; };
    seams.Sound = &sound;
    seams.SettingsPath = QDir(dir.path()).filePath(QStringLiteral("Twindle.ini"));
    seams.ScreenSize = [] { return QSize(1280, 1024); };
    frmArena arena(std::move(seams));
    arena.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&arena));

    std::map<int32_t, std::vector<int>> byKey;
    const int n = arena.ThisGame.Tiles.Count(arena.ThisGame.Level);
    for (int i = 0; i < n; ++i) byKey[arena.ThisGame.Tiles.Item(i + 1)->MatchKey].push_back(i);
    ASSERT_EQ(byKey.size(), size_t(n / 2));
    for (const auto& [key, tiles] : byKey)
        for (const int i : tiles) QTest::mouseClick(arena.TileImage(i), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(arena.ThisGame.Status, 0) << "the game did not end";
    EXPECT_EQ(pauses, n / 2);
    for (int i = 0; i < n; ++i) EXPECT_EQ(arena.ThisBoard().State(i), TileState::Cleared) << "tile " << i + 1;
    EXPECT_TRUE(arena.FunPears()->isVisible()) << "no dancing picture at game over";

    // Nothing of the screen reader's view was installed: a tile is a plain widget to Qt.
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(arena.TileImage(0));
    EXPECT_TRUE(!tile || !tile->text(QAccessible::Name).startsWith(QStringLiteral("Tile ")));
}

} // namespace
