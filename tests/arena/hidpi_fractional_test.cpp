// The window on a screen scaled by one and a half, where the edges of controls fall inside
// device pixels: the board still reads as one grid of tiles, with no background between them.
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class FractionalScale : public ::testing::TestWithParam<int16_t> {};

TEST_P(FractionalScale, NoBackgroundShowsBetweenTheTilesOfTheBoard) {
    ArenaHarness h;
    frmArena& a = h.Open();
    ASSERT_DOUBLE_EQ(a.devicePixelRatioF(), 1.5);
    a.ThisGame.Level = GetParam();
    a.NewGame(); // every tile face down: the face-down picture has none of the background's yellow

    QRect board;
    for (int i = 0; ImageControl* tile = a.TileImage(i); ++i) {
        if (!tile->isVisible()) break;
        board |= tile->geometry();
    }
    ASSERT_FALSE(board.isEmpty());
    const QImage shot = a.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = a.centralWidget()->palette().color(QPalette::Window).rgb();
    // The board's span in device pixels, one pixel in from its outer edge.
    const QRect inside(qCeil(board.left() * 1.5) + 1, qCeil(board.top() * 1.5) + 1,
                       qFloor(board.width() * 1.5) - 2, qFloor(board.height() * 1.5) - 2);
    int seams = 0;
    QPoint first;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (shot.pixel(x, y) == background && seams++ == 0) first = QPoint(x, y);
    EXPECT_EQ(seams, 0) << "the background shows between the tiles, first at " << first.x() << ", " << first.y();
}

INSTANTIATE_TEST_SUITE_P(Levels, FractionalScale, ::testing::Values<int16_t>(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
