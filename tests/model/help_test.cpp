// The help pop-up's texts by their topics: the few that must stand word for word, what every text
// of each kind must be, and the default text everywhere else.
#include "model/game.h"
#include "model/tiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The leading break belongs to the text. Two tests use it in opposite ways: for numbers outside
// the catalogue Help must return exactly this, and for topics 58 and 60 it must return something
// else.
const QString NoHelp = QStringLiteral("\rSorry.  No help is available on this topic.");

const QChar CR(13);

// The texts a few topics must show word for word; the other texts are checked by what every text
// of their kind must be, not by a copy of each.
struct QuotedText {
    int32_t Topic;
    const char* Text;
};
const QuotedText Quoted[] = {
    {51, "Welcome to Twindle.  The object of the game is to find and match pairs of images.  To play the game, "
         "click on a tile to discover its image, then click another and see if they match.  Visit Twindle's "
         "website for more information and fun."},
    {54, "There are two ways to Twindle:  \rDirect Match where you find the same image under two tiles, or Type "
         "Match where you match two related images."},
    {57, "When playing a Type Match game, you can Shift-Click on a tile to see a description of its type.\r(To "
         "Shift-Click, hold down the Shift key while clicking.)"},
    {61, "\r No sounds are available for this game."},
    {63, "\r Score keeping is available for Levels 2-3 only."},
    {1, "\rI'm a vehicle"},
    {1033, "\r  I'm a minor 7th chord"},
    {1043, "\r  I'm a bossa nova rhythm snippet"},
};

// Comparing as std::string lets a failed check print readable words. The conversion gives UTF-8,
// which for the plain ASCII rows of the table matches their char literals byte for byte.
std::string Show(const QString& s) { return s.toStdString(); }

TEST(HelpTexts, TheTextsTheDescriptionQuotesStandWordForWord) {
    Game game;
    for (const QuotedText& t : Quoted) {
        SCOPED_TRACE("help topic " + std::to_string(t.Topic));
        EXPECT_EQ(Show(game.Help(t.Topic)), std::string(t.Text));
    }
}

TEST(HelpTexts, EveryHelpMenuTopicAndNoticeHasATextOfItsOwn) {
    Game game;
    QStringList seen;
    for (const int32_t topic : {51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 63}) {
        SCOPED_TRACE("help topic " + std::to_string(topic));
        const QString text = game.Help(topic);
        EXPECT_NE(Show(text), Show(NoHelp));
        EXPECT_GE(text.simplified().size(), 20) << "too short to help: " << Show(text);
        EXPECT_FALSE(seen.contains(text)) << "two topics share one text";
        seen << text;
    }
    // The notices start on a new line, with one blank after it; the menu's topics do not.
    for (const int32_t notice : {61, 63}) EXPECT_TRUE(game.Help(notice).startsWith(QStringLiteral("\r "))) << notice;
    for (const int32_t topic : {51, 52, 53, 54, 55, 56, 57}) EXPECT_FALSE(game.Help(topic).startsWith(CR)) << topic;
}

// A type description is a new line, its blanks, then words; its blanks tell its set apart in the pop-up.
TEST(HelpTexts, EveryTypeOfThePicturesPatternsAndSoundsPairsHasItsDescription) {
    struct Range {
        const char* Set;
        int32_t First, Last;
        int32_t BlanksUpTo;   // topics up to this one have Blanks blanks after the line break, the rest none
        int Blanks;
    };
    const Range ranges[] = {{"Pictures", 1, 43, 43, 0}, {"Patterns", 201, 239, 217, 1}, {"Sounds", 1001, 1043, 1043, 2}};
    Game game;
    for (const Range& r : ranges) {
        for (int32_t topic = r.First; topic <= r.Last; ++topic) {
            SCOPED_TRACE(std::string(r.Set) + " type " + std::to_string(topic));
            const QString text = game.Help(topic);
            if (topic % 2 == 0) {
                EXPECT_EQ(Show(text), Show(NoHelp)) << "an even number is no type";
                continue;
            }
            ASSERT_NE(Show(text), Show(NoHelp));
            const int blanks = topic <= r.BlanksUpTo ? r.Blanks : 0;
            EXPECT_EQ(Show(text.left(1 + blanks)), Show(CR + QString(blanks, QLatin1Char(' '))));
            EXPECT_NE(text.at(1 + blanks), QLatin1Char(' '));
            EXPECT_EQ(text.count(CR), 1);
            EXPECT_GE(text.size(), 1 + blanks + 8) << "a description without words";
        }
    }
}

// Whatever pairs a Type Match game deals, a Shift-click on any of its tiles finds its description.
TEST(HelpTexts, EveryTileOfATypeMatchDealHasItsDescription) {
    using Init = void (Tiles::*)(int16_t, int16_t);
    const std::pair<const char*, Init> sets[] = {
        {"Pictures", &Tiles::InitPictures}, {"Patterns", &Tiles::InitPatterns}, {"Sounds", &Tiles::InitSound}};
    Game game;
    for (const auto& [name, init] : sets) {
        for (int16_t level = 1; level <= 3; ++level) {
            SCOPED_TRACE(std::string(name) + ", level " + std::to_string(level));
            Tiles deck;
            for (int deal = 0; deal < 20; ++deal) {
                (deck.*init)(level, 2);
                for (int32_t i = 1; i <= deck.DealtCount(); ++i)
                    EXPECT_NE(Show(game.Help(deck.Item(i)->MatchKey)), Show(NoHelp)) << "key " << deck.Item(i)->MatchKey;
            }
        }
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
