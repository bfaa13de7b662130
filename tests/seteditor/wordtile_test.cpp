// A word card's face: the whole word, large, within the tile at every size the window draws.
#include "sets/limits.h"
#include "sets/wordtile.h"

#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>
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

// The rows of ink, each band of rows one line of letters.
std::vector<int> LineHeights(const QImage& img) {
    std::vector<int> heights;
    int run = 0;
    for (int y = 0; y < img.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < img.width() && !inked; ++x) inked = qGray(img.pixel(x, y)) < 128;
        if (inked) ++run;
        else if (run) heights.push_back(std::exchange(run, 0));
    }
    if (run) heights.push_back(run);
    return heights;
}

// A long word is broken over lines rather than shrunk: its letters stay as large as a child reads
// at a glance, and nothing is cut off at either end.
TEST(WordTile, ALongWordIsBrokenOverLinesAtASizeAChildReads) {
    const char* words[] = {"hippopotamus", "responsibility", "pneumonoultramicroscopic", "Donaudampfschifffahrt"};
    for (const int size : OwnTileSizes)
        for (const char* word : words) {
            SCOPED_TRACE(std::string(word) + " at " + std::to_string(size));
            const QImage tile = DrawWordTile(QString::fromUtf8(word), size);
            const Ink ink = InkOf(tile);
            ASSERT_GE(ink.Right, 0) << "nothing drawn";
            EXPECT_GT(ink.Left, 0) << "cut off at the left";
            EXPECT_LT(ink.Right, size - 1) << "cut off at the right";
            EXPECT_GT(ink.Top, 0);
            EXPECT_LT(ink.Bottom, size - 1);
            // A band of ink is a line of letters (or an i's dot above a line without tall letters).
            const std::vector<int> bands = LineHeights(tile);
            ASSERT_FALSE(bands.empty());
            const int tallest = *std::max_element(bands.begin(), bands.end());
            EXPECT_GE(tallest, WordTileReadingSize(size) * 7 / 10) << "letters " << tallest << " pixels high";
            const WordTileLayout layout = LayOutWordTile(QString::fromUtf8(word), size);
            EXPECT_LE(layout.lines.size(), 3) << "over more than three lines";
            EXPECT_GE(layout.pixelSize, WordTileReadingSize(size));
            EXPECT_EQ(layout.lines.join(QString()), QString::fromUtf8(word)) << "letters lost or added in the break";
        }
}

} // namespace
