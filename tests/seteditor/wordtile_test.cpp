// A word card's face: the whole word, large, within the tile at every size the window draws.
#include "sets/limits.h"
#include "sets/wordtile.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Ink {
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
};

Ink InkOf(const QImage& img) {
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

TEST(WordTile, DrawsTheWholeWordLargeAndInsideTheTile) {
    const char* words[] = {"cat", "elephant", "I", "Twenty four letters long", "водопад", "καλημέρα"};
    for (const int size : OwnTileSizes)
        for (const char* word : words) {
            SCOPED_TRACE(std::string(word) + " at " + std::to_string(size));
            const QImage tile = DrawWordTile(QString::fromUtf8(word), size);
            ASSERT_EQ(tile.size(), QSize(size, size));
            const Ink ink = InkOf(tile);
            ASSERT_GE(ink.Right, 0) << "nothing drawn";
            // Nothing cut off at the tile's edge, and the word fills at least half its width or height.
            EXPECT_GT(ink.Left, 0);
            EXPECT_GT(ink.Top, 0);
            EXPECT_LT(ink.Right, size - 1);
            EXPECT_LT(ink.Bottom, size - 1);
            EXPECT_TRUE(ink.Right - ink.Left >= size / 2 || ink.Bottom - ink.Top >= size / 2)
                << "ink " << ink.Right - ink.Left << " x " << ink.Bottom - ink.Top;
        }
}

} // namespace
