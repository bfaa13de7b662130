// The help pop-up's texts: every topic word for word, and the default text everywhere else.
#include "model/game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The leading break belongs to the text. Two tests use it in opposite ways: for numbers outside
// the catalogue Help must return exactly this, and for topics 58 and 60 it must return something
// else.
const QString NoHelp = QStringLiteral("\rSorry.  No help is available on this topic.");

// Topics 58 and 60 do have texts but stand in no row here; they are checked by their properties
// further down. A topic added to the catalogue needs a row here, or its wording goes unchecked.
struct TopicText {
    int32_t Topic;
    const char* Text;
};

// Typed from the catalogue as the player reads it; "\r" is the pop-up's line break.
const std::vector<TopicText> ExpectedTexts{
    {51, "Welcome to Twindle.  The object of the game is to find and match pairs of images.  To play the game, click on a tile to discover its image, then click another and see if they match.  Visit Twindle's website for more information and fun."},
    {52, "Try all of Twindle's images: in Alphabet and Math you can match the symbol or its value; Patterns has some real puzzlers; and while Pictures lets you match familiar images, when playing Sounds you can pair tones and rhythms!"},
    {53, "Twindle has three levels.  Level determines the number of pairs to pare: 6, 8, or 10.  (That's 12-20 tiles).  When playing Patterns, Pictures or Sounds, Level One has less complex images than do levels Two or Three."},
    {54, "There are two ways to Twindle:  \rDirect Match where you find the same image under two tiles, or Type Match where you match two related images."},
    {55, "Use Preview anytime to to peek at all unmatched tiles.  A unique way to play is to preview, and then see if you can pare all the pairs without clicking a tile twice.  (You can change the speed of Preview using the speed bar.)"},
    {56, "The speed bar (bottom right of the screen) sets the speed at which the game is played.  Moving the button right speeds up the game; while moving the button to the left slows the game."},
    {57, "When playing a Type Match game, you can Shift-Click on a tile to see a description of its type.\r(To Shift-Click, hold down the Shift key while clicking.)"},
    {61, "\r No sounds are available for this game."},
    {63, "\r Score keeping is available for Levels 2-3 only."},
    {1, "\rI'm a vehicle"},
    {3, "\rI'm a tree"},
    {5, "\rI'm junk food"},
    {7, "\rI'm dessert"},
    {9, "\rI'm a weather event"},
    {11, "\rI'm a fruit"},
    {13, "\rI'm a home"},
    {15, "\rI'm a toy"},
    {17, "\rI'm transporting"},
    {19, "\rI'm financial"},
    {21, "\rI'm a wild animal"},
    {23, "\rI'm a symbol"},
    {25, "\rI'm a planet"},
    {27, "\rI'm a flower"},
    {29, "\rI'm a vegetable"},
    {31, "\rI'm at work"},
    {33, "\rI'm a bird"},
    {35, "\rI begin with \"A\""},
    {37, "\rI'm an America"},
    {39, "\rI'm a work building"},
    {41, "\rI'm a musical instrument"},
    {43, "\rI'm a pet"},
    {201, "\r I'm a square or a pattern of squares"},
    {203, "\r I'm a circle or a pattern of circles"},
    {205, "\r I'm a triangle or a pattern of triangles"},
    {207, "\r I'm a star or a pattern of stars"},
    {209, "\r I'm a rectangle or a pattern of rectangles"},
    {211, "\r I'm an oval or a pattern of ovals"},
    {213, "\r Look for spheres"},
    {215, "\r Look for differently colored cylinders"},
    {217, "\r We're mirrored triangles"},
    {219, "\rWe're interlocked circles"},
    {221, "\rMy mate is upside-down"},
    {223, "\rWe're interlocked triangles"},
    {225, "\rMy mate is my image flipped"},
    {227, "\rLook for my image rotated"},
    {229, "\rMy mate has different colors"},
    {231, "\rLook for my image rotated"},
    {233, "\rLook for my image rotated"},
    {235, "\rMy mate has different colors"},
    {237, "\rLook for my image flipped"},
    {239, "\rLook for my image flipped"},
    {1001, "\r  I'm the note A"},
    {1003, "\r  I'm the note D"},
    {1005, "\r  I'm the note F"},
    {1007, "\r  I'm a major chord"},
    {1009, "\r  I'm a minor chord"},
    {1011, "\r  I'm a 2/4 rhythm"},
    {1013, "\r  I'm a 3/4 rhythm"},
    {1015, "\r  I'm a rock rhythm snippet"},
    {1017, "\r  I'm a samba rhythm snippet"},
    {1019, "\r  I'm the note B"},
    {1021, "\r  I'm the note C"},
    {1023, "\r  I'm the note E"},
    {1025, "\r  I'm the note G"},
    {1027, "\r  I'm a major 6th chord"},
    {1029, "\r  I'm a minor 6th chord"},
    {1031, "\r  I'm a major 7th chord"},
    {1033, "\r  I'm a minor 7th chord"},
    {1035, "\r  I'm a 4/4 rhythm"},
    {1037, "\r  I'm a 6/8 rhythm"},
    {1039, "\r  I'm a disco rhythm snippet"},
    {1041, "\r  I'm a 3/4 rhythm snippet"},
    {1043, "\r  I'm a bossa nova rhythm snippet"},
};

// Comparing as std::string lets a failed check print readable words. The conversion gives UTF-8,
// which for the plain ASCII rows of the table matches their char literals byte for byte.
std::string Show(const QString& s) { return s.toStdString(); }

// The check inside the loop is an EXPECT, so one run reports each wrong text, and the trace says
// which topic it belongs to.
TEST(HelpTexts, EveryListedTopicShowsItsExactText) {
    Game game;
    for (const TopicText& t : ExpectedTexts) {
        SCOPED_TRACE("help topic " + std::to_string(t.Topic));
        EXPECT_EQ(Show(game.Help(t.Topic)), std::string(t.Text));
    }
}

// Neighbours of real topics catch a range that is one too wide: 2 lies between 1 and 3, 44 follows
// the last topic 43, 240 follows 239, and 1044 follows 1043. -201 would find the text of 201 if
// the sign were dropped. 58 and 60 are left out because they have texts of their own.
TEST(HelpTexts, NumbersOutsideTheCatalogueShowTheDefaultText) {
    // Gaps between topics, just outside the ranges, negative numbers, the extremes, and the keys of
    // Alphabet and Math pairs, whose types have no description.
    std::vector<int32_t> numbers{0,   2,   44,  45,   50,   59,   62,          64,         200,
                                 240, 241, 1000, 1002, 1044, 1045, -1, -201, INT32_MIN, INT32_MAX};
    // Both ends are included, so this adds 26 numbers, odd and even alike.
    for (int32_t key = 101; key <= 126; ++key) numbers.push_back(key);
    // Steps of two from 301 to 319 add ten odd numbers; the even ones between them are not asked
    // for.
    for (int32_t key = 301; key <= 319; key += 2) numbers.push_back(key);
    Game game;
    for (const int32_t n : numbers) {
        SCOPED_TRACE("help asked for number " + std::to_string(n));
        EXPECT_EQ(Show(game.Help(n)), Show(NoHelp));
    }
}

// QChar(13) is the carriage return, the same character as "\r". Counting it shows that no second
// break has slipped in, and the text searched for shows where the one break stands.
TEST(HelpTexts, LineBreaksSitWhereThePopUpNeedsThem) {
    Game game;
    const QString strategies = game.Help(54);
    EXPECT_EQ(strategies.count(QChar(13)), 1);
    // The two blanks before the break are part of the expected text, so trimming the end of a line
    // in the catalogue would fail here.
    EXPECT_TRUE(strategies.startsWith(QStringLiteral("There are two ways to Twindle:  \r")));

    const QString typeMatching = game.Help(57);
    EXPECT_EQ(typeMatching.count(QChar(13)), 1);
    EXPECT_TRUE(typeMatching.contains(QStringLiteral("description of its type.\r(To Shift-Click")));
    // Most of the short topics open with a break, but this one must not. With a count of one and
    // the break already found in mid-text, this repeats that rule from the other side.
    EXPECT_FALSE(typeMatching.startsWith(QChar(13)));

    // 217 has a blank after its break and 219 has none. The texts differ in this, so a change that
    // evens out the blanks across topics would alter what is expected here and in the table.
    EXPECT_TRUE(game.Help(217).startsWith(QStringLiteral("\r W")));
    EXPECT_TRUE(game.Help(219).startsWith(QStringLiteral("\rW")));
    EXPECT_EQ(Show(game.Help(1)), "\rI'm a vehicle");
    EXPECT_EQ(Show(game.Help(35)), "\rI begin with \"A\"");
}

// Each topic is held against the first of its group, for example 231 and 233 against 227, while
// the first is compared with itself. The test ties the texts to each other and leaves their
// wording to the table.
TEST(HelpTexts, PatternTypesThatLookAlikeShareTheirDescription) {
    Game game;
    const std::vector<std::vector<int32_t>> groups{{227, 231, 233}, {229, 235}, {237, 239}};
    for (const auto& group : groups) {
        SCOPED_TRACE("pattern types starting at " + std::to_string(group.front()));
        for (const int32_t topic : group) EXPECT_EQ(Show(game.Help(topic)), Show(game.Help(group.front())));
    }
}

// These two texts are held to limits and key phrases instead of word for word, so they can be
// reworded as long as the phrases stay and the length fits.
TEST(HelpTexts, AboutAndCopyrightFitTheSmallPopUp) {
    Game game;
    const QString about = game.Help(58);
    const QString rights = game.Help(60);
    for (const QString& text : {about, rights}) {
        SCOPED_TRACE(Show(text));
        // The default text is itself short and not empty, so it would pass the next two checks;
        // this line is what shows that the topic was found.
        EXPECT_NE(text, NoHelp);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LE(text.size(), 200);
    }
    EXPECT_TRUE(about.contains(QStringLiteral("1.0")));
    EXPECT_TRUE(rights.contains(QStringLiteral("CREDITS.md")));
    EXPECT_TRUE(rights.contains(QStringLiteral("Fluent Emoji")));
    EXPECT_TRUE(rights.contains(QChar(0x00A9))) << "the copyright sign survives as one character";
}

// One game has a picture set and strategy chosen and the other keeps its zeros, so equal answers
// show that Help does not depend on those choices. Asking the same game twice shows that a call
// leaves nothing behind that changes the next.
TEST(HelpTexts, TheSameNumberAlwaysGivesTheSameText) {
    Game first;
    Game second;
    first.Image = 3;
    first.Strategy = 2;
    // Five of these have texts from different ranges of the catalogue, and 2 has none, so the
    // default text is held to the same rule.
    for (const int32_t n : {51, 54, 61, 203, 1043, 2}) {
        SCOPED_TRACE("help topic " + std::to_string(n));
        EXPECT_EQ(first.Help(n), second.Help(n));
        EXPECT_EQ(first.Help(n), first.Help(n));
    }
}

} // namespace
