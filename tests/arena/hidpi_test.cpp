// The window on a screen with twice the pixels: twice as large in device pixels, the same in
// logical pixels (twips keep their meaning), captions drawn at the finer resolution and
// pictures resampled smoothly rather than doubled in blocks.
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QSet<QRgb> ColoursOf(const QImage& img) {
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
    return colours;
}

TEST(HiDpi, TheWindowIsTwiceAsLargeInDevicePixelsAndTheSameInTwips) {
    ArenaHarness h;
    frmArena& a = h.Open();
    ASSERT_DOUBLE_EQ(a.devicePixelRatioF(), 2.0);
    const QPixmap shot = a.centralWidget()->grab();
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
    EXPECT_EQ(shot.size(), QSize(2 * 555, 2 * 446)) << "the client area in device pixels";
    // Tile control 0 of level 1 stands at 1970, 2600 twips, 1080 wide: logical pixels as ever.
    EXPECT_EQ(h.Tile(0)->geometry(), QRect(1970 / 15, 2600 / 15, 72, 72));
}

TEST(HiDpi, TilePicturesAreResampledSmoothly) {
    ArenaHarness h;
    frmArena& a = h.Open();
    a.ThisGame.Image = 1; // letters: two flat colours, black on yellow or red, with hard edges
    a.NewGame();
    h.Press(0);
    const QImage face = h.Tile(0)->grab().toImage();
    ASSERT_EQ(face.size(), QSize(144, 144));
    const QImage source = LoadAssetPicture(a.ThisGame.Tiles.Item(1)->PictureName).convertToFormat(QImage::Format_RGB32);
    // Doubling in blocks would keep the picture's few colours; resampling makes edge shades.
    EXPECT_GT(ColoursOf(face).size(), ColoursOf(source).size() + 4) << "the letter is blown up in blocks";
}

TEST(HiDpi, CaptionsAreDrawnAtTheFinerResolution) {
    ArenaHarness h;
    h.Open();
    LabelControl* label = h.Label(QStringLiteral("lblImage"));
    ASSERT_NE(label, nullptr);
    const QImage caption = label->grab().toImage();
    ASSERT_EQ(caption.size(), 2 * label->size());
    // A caption rendered at 1x and doubled would have every dark pixel in 2 x 2 blocks.
    bool finer = false;
    for (int y = 0; y + 1 < caption.height() && !finer; y += 2)
        for (int x = 0; x + 1 < caption.width() && !finer; x += 2) {
            const QRgb c = caption.pixel(x, y);
            finer = caption.pixel(x + 1, y) != c || caption.pixel(x, y + 1) != c || caption.pixel(x + 1, y + 1) != c;
        }
    EXPECT_TRUE(finer) << "the caption is a doubled low-resolution drawing";
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
