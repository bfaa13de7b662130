/*
 * Finds the pop-up text for a number in one constant table, and answers with a fixed apology when
 * the number has no entry. Three kinds of text share the numbering: the help topics from 51 to 60,
 * the notices 61 and 63, and the type descriptions in the ranges 1 to 43, 201 to 239 and 1001 to
 * 1043. A type description is filed under its pair's match key, so a key that changes where the
 * tiles are defined must change here too. The answer depends on the number alone, not on the state
 * of the Game object.
 */
#include "model/game.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace {

// The enum in model/codes.h has this name as well. Including that header here would make the plain
// name ambiguous in the lambda of Game::Help, which stands outside the unnamed namespace.
struct HelpTopic {
    int32_t Topic;
    const char* Text; // UTF-8; "\r" starts a new line in the pop-up
};

// Help-menu topics, the two notices and the type descriptions of the Type-Match pairs.
constexpr HelpTopic Catalogue[] = {
    {51, "Welcome to Twindle.  The object of the game is to find and match "
         "pairs of images.  To play the game, click on a tile to discover its image, then click "
         "another and see if they match.  Visit Twindle's website for more information and fun."},
    {52, "Try all of Twindle's images: in Alphabet and Math you can match the symbol or "
         "its value; Patterns has some real puzzlers; and while Pictures lets you match "
         "familiar images, when playing Sounds you can pair tones and rhythms!"},
    {53, "Twindle has three levels.  Level determines the number of pairs to pare: "
         "6, 8, or 10.  (That's 12-20 tiles).  When playing Patterns, Pictures or Sounds, Level One "
         "has less complex images than do levels Two or Three."},
    {54, "There are two ways to Twindle:  "
         "\r"
         "Direct Match where you find the same image under two tiles, or "
         "Type Match where you match two related images."},
    {55, "Use Preview anytime to to peek at all unmatched tiles.  "
         "A unique way to play is to preview, and then see if you can "
         "pare all the pairs without clicking a tile twice.  "
         "(You can change the speed of Preview using the speed bar.)"},
    {56, "The speed bar (bottom right of the screen) sets the "
         "speed at which the game is played.  Moving the button right speeds up "
         "the game; while moving the button to the left slows the game."},
    {57, "When playing a Type Match game, you can Shift-Click "
         "on a tile to see a description of its type."
         "\r"
         "(To Shift-Click, hold down the Shift key while clicking.)"},
    {58, "Twindle 1.0, a memory game for children and grown-ups.  "
         "Turn the tiles up two at a time and find the pairs that belong together."},
    {60, "Twindle \u00A9 2026 the Twindle developers."
         "\r"
         "Pictures from Microsoft's Fluent Emoji and Google's Noto Emoji, maps from Natural Earth, "
         "voices by Flite; see CREDITS.md."},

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

// Kept out of the table because it belongs to no number. It opens with "\r", as the type
// descriptions do, so its words start on the second line.
constexpr const char* NoHelp = "\rSorry.  No help is available on this topic.";

} // namespace

// Help(35) gives the text about the letter "A", while Help(2), Help(59) and Help(-1) give NoHelp:
// the type keys in the table are odd, and 59 has no entry. The text is built anew for each call,
// so the caller may change its copy.
QString Game::Help(int32_t lngIdx) const {
    // The search runs from the top and stops at the first hit, so a second entry with the same
    // number would never be shown. The table needs no sorting, and a new entry can go anywhere in
    // it.
    const auto found = std::find_if(std::begin(Catalogue), std::end(Catalogue),
                                    [lngIdx](const HelpTopic& h) { return h.Topic == lngIdx; });
    return QString::fromUtf8(found != std::end(Catalogue) ? found->Text : NoHelp);
}
