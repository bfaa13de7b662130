// The manifest of an own set: good ones read with their defaults and written back the same way
// every time; bad ones refused with a reason a parent can act on.
#include "sets/manifest.h"
#include "tests/common/testname.h"

#include <gtest/gtest.h>

namespace {

// count pairs of one word card each, as JSON text for the "pairs" list.
QByteArray WordPairs(int count) {
    // Joins the pairs with commas but adds no brackets, so a case can put a pair of its own before
    // or after them. WordPairs(2) gives {"cards":[{"word":"w0"}]},{"cards":[{"word":"w1"}]}, and
    // the running number keeps the words distinct.
    QByteArray pairs;
    for (int i = 0; i < count; ++i) pairs += (i ? "," : "") + QByteArray(R"({"cards":[{"word":"w)") + QByteArray::number(i) + "\"}]}";
    return pairs;
}

// A whole manifest around pairs, with extra set entries before them.
QByteArray Manifest(const QByteArray& pairs, const QByteArray& extra = {}) {
    // The extra text lands between the name and the pairs, so it must bring its own trailing
    // comma, as "icon":"cat-photo", does. Format, version and name are already valid here, which
    // leaves a refusal to come from what the case itself put in.
    return R"({"format":"twindle-set","version":1,"name":"Our family",)" + extra + R"("pairs":[)" + pairs + "]}";
}

// One letter under count combining marks (U+0336): a single character as a reader counts it.
QByteArray StruckLetter(int count) { return "a" + QByteArray("\xCC\xB6").repeated(count); }

// count letters each with two combining accents, as a keyboard that decomposes them writes them.
QByteArray AccentedLetters(int count) { return QByteArray("e\xCC\x81\xCC\xA3").repeated(count); }

struct GoodCase {
    const char* what;
    QByteArray bytes;
    // Runs on the set from the first read, for what the case expects beyond the round trip that
    // every good case goes through.
    std::function<void(const OwnSet&)> check;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.what; }

class GoodManifest : public ::testing::TestWithParam<GoodCase> {};

// Reads, writes, reads and writes again. Comparing the two sets shows that nothing was lost on the
// way; comparing the two texts shows that equal sets give the same bytes, however the input was
// laid out.
TEST_P(GoodManifest, ReadsWithItsDefaultsAndWritesBackTheSameSetEveryTime) {
    const GoodCase& c = GetParam();
    const ManifestRead read = ReadManifest(c.bytes);
    // An assertion rather than an expectation, because the lines below dereference the optional
    // and must not run when it is empty.
    ASSERT_TRUE(read.Set.has_value()) << read.Error.toStdString();
    EXPECT_TRUE(read.Error.isEmpty());
    c.check(*read.Set);

    const QByteArray written = WriteManifest(*read.Set);
    const ManifestRead again = ReadManifest(written);
    ASSERT_TRUE(again.Set.has_value()) << again.Error.toStdString() << "\n" << written.toStdString();
    EXPECT_EQ(*again.Set, *read.Set) << "writing and reading back changed the set";
    EXPECT_EQ(WriteManifest(*again.Set), written) << "the same set is laid out differently";
    // Indented JSON has a line break followed by four spaces; output on a single line would fail
    // here.
    EXPECT_TRUE(written.contains("\n    ")) << "the manifest is meant to be read by people";
}

// Pairs and cards count from zero here, while the refusal messages count from one: CardOf(s, 0, 0)
// is what a message calls pair 1, card 1. The reference points into s and lasts only as long as s
// does.
const OwnCard& CardOf(const OwnSet& s, size_t pair, size_t card) { return s.Pairs.at(pair).Cards.at(card); }

INSTANTIATE_TEST_SUITE_P(
    Manifests, GoodManifest,
    ::testing::Values(
        GoodCase{"the smallest set of words", Manifest(WordPairs(6)),
                 [](const OwnSet& s) {
                     EXPECT_EQ(s.Name, "Our family");
                     EXPECT_EQ(s.Pairs.size(), 6u);
                     EXPECT_EQ(CardOf(s, 0, 0).Kind, OwnCardKind::Word);
                     EXPECT_EQ(CardOf(s, 0, 0).Name, "w0") << "a word is spoken as itself";
                     EXPECT_TRUE(s.Icon.isEmpty());
                 }},
        GoodCase{"the largest set", Manifest(WordPairs(60)), [](const OwnSet& s) { EXPECT_EQ(s.Pairs.size(), 60u); }},
        GoodCase{"a picture without a spoken name is named after its file",
                 Manifest(R"({"cards":[{"picture":"granny_smith-2"}]},)" + WordPairs(5)),
                 [](const OwnSet& s) {
                     EXPECT_EQ(CardOf(s, 0, 0).Kind, OwnCardKind::Picture);
                     EXPECT_EQ(CardOf(s, 0, 0).Text, "granny_smith-2");
                     EXPECT_EQ(CardOf(s, 0, 0).Name, "granny smith 2");
                 }},
        GoodCase{"a word with its recorded voice and a description",
                 Manifest(R"({"cards":[{"word":"cat"},{"sound":"meow","name":"a cat says meow"}],"description":"Find the cat you hear"},)" +
                              WordPairs(5),
                          R"("icon":"cat-photo",)"),
                 [](const OwnSet& s) {
                     EXPECT_EQ(s.Icon, "cat-photo");
                     EXPECT_EQ(CardOf(s, 0, 1).Kind, OwnCardKind::Sound);
                     EXPECT_EQ(CardOf(s, 0, 1).Name, "a cat says meow");
                     EXPECT_EQ(s.Pairs[0].Description, "Find the cat you hear");
                 }},
        GoodCase{"words in other scripts counted as a reader counts them",
                 Manifest(QByteArray(R"({"cards":[{"word":")") + QString(24, QChar(0x0915)).toUtf8() + R"("},{"word":"ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ"}]},)" +
                              R"({"cards":[{"word":")" + QByteArray("👨‍👩‍👧").repeated(24) + R"("}]},)" + WordPairs(4)),
                 [](const OwnSet& s) { EXPECT_EQ(CardOf(s, 1, 0).Text, QString::fromUtf8("👨‍👩‍👧").repeated(24)); }},
        GoodCase{"words of accented letters and emoji, as long as a reader allows",
                 Manifest(R"({"cards":[{"word":")" + AccentedLetters(24) + R"(","name":")" + AccentedLetters(60) + R"("}],"description":")" +
                              AccentedLetters(150) + R"("},{"cards":[{"word":")" + QByteArray("👍🏽").repeated(24) + R"("}]},)" + WordPairs(4),
                          R"("name":")" + QByteArray("🏳️‍🌈").repeated(40) + R"(",)")
                     .replace(R"("name":"Our family",)", ""),
                 [](const OwnSet& s) {
                     EXPECT_EQ(CardOf(s, 0, 0).Text, QString::fromUtf8(AccentedLetters(24)));
                     EXPECT_EQ(s.Name, QString::fromUtf8("🏳️‍🌈").repeated(40));
                 }},
        GoodCase{"a description of exactly 150 characters",
                 Manifest(R"({"cards":[{"word":"a"}],"description":")" + QByteArray(150, 'd') + R"("},)" + WordPairs(5)),
                 [](const OwnSet& s) { EXPECT_EQ(s.Pairs[0].Description.size(), 150); }},
        GoodCase{"a version written as 1.0", R"({"format":"twindle-set","version":1.0,"name":"N","pairs":[)" + WordPairs(6) + "]}",
                 [](const OwnSet& s) { EXPECT_EQ(s.Name, "N"); }}),
    [](const auto& info) { return TestName(info.param.what); });

// The reason is a fragment of the message, so the wording around it can change without breaking
// the case. Where a fragment holds a pair number or a count, that number is part of what is
// tested.
struct BadCase {
    const char* what;
    QByteArray bytes;
    const char* reason; // what the refusal says
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadManifest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadManifest, IsRefusedWithItsReason) {
    const BadCase& c = GetParam();
    const ManifestRead read = ReadManifest(c.bytes);
    // Only an expectation, so that the check below still runs and prints what the reader said;
    // nothing after it touches the set.
    EXPECT_FALSE(read.Set.has_value());
    EXPECT_TRUE(read.Error.contains(QString::fromUtf8(c.reason))) << "said: " << read.Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, BadManifest,
    ::testing::Values(
        BadCase{"empty file", "", "not readable JSON"},
        BadCase{"cut off half-way", Manifest(WordPairs(6)).chopped(20), "not readable JSON"},
        BadCase{"a list instead of a set", "[1,2,3]", "does not describe a set"},
        BadCase{"another program's file", R"({"format":"something","version":1})", "\"format\": \"twindle-set\""},
        BadCase{"no version", R"({"format":"twindle-set","name":"N","pairs":[]})", "no version"},
        BadCase{"a version in words", R"({"format":"twindle-set","version":"1","name":"N","pairs":[]})", "no version"},
        BadCase{"a newer version", R"({"format":"twindle-set","version":2,"name":"N","pairs":[]})", "newer Twindle"},
        BadCase{"five pairs", Manifest(WordPairs(5)), "holds 5 pairs; a set holds 6 to 60"},
        BadCase{"sixty-one pairs", Manifest(WordPairs(61)), "holds 61 pairs"},
        BadCase{"no pairs list", R"({"format":"twindle-set","version":1,"name":"N"})", "no list of pairs"},
        BadCase{"no name", R"({"format":"twindle-set","version":1,"pairs":[)" + WordPairs(6) + "]}", "name is empty"},
        BadCase{"a name of numbers", R"({"format":"twindle-set","version":1,"name":7,"pairs":[)" + WordPairs(6) + "]}", "\"name\" is not text"},
        BadCase{"a name too long", R"({"format":"twindle-set","version":1,"name":")" + QByteArray(41, 'n') + R"(","pairs":[)" + WordPairs(6) + "]}",
                "longer than 40 characters"},
        BadCase{"a misspelt entry", Manifest(WordPairs(6), R"("nmae":"x",)"), "unknown entry \"nmae\""},
        BadCase{"a pair of three cards", Manifest(R"({"cards":[{"word":"a"},{"word":"b"},{"word":"c"}]},)" + WordPairs(5)),
                "Pair 1 must hold one card or two cards"},
        BadCase{"a pair of no cards", Manifest(WordPairs(5) + R"(,{"cards":[]})"), "Pair 6 must hold one card or two cards"},
        BadCase{"a card of two kinds", Manifest(R"({"cards":[{"word":"a","picture":"b"}]},)" + WordPairs(5)),
                "Pair 1, card 1 must be exactly one of a picture, a word or a sound"},
        BadCase{"a card of no kind", Manifest(R"({"cards":[{"name":"a"}]},)" + WordPairs(5)), "exactly one of"},
        BadCase{"a word of 25 letters", Manifest(R"({"cards":[{"word":")" + QByteArray(25, 'x') + R"("}]},)" + WordPairs(5)),
                "Pair 1, card 1's word is longer than 24 characters"},
        BadCase{"an empty word", Manifest(R"({"cards":[{"word":"  "}]},)" + WordPairs(5)), "word is empty"},
        BadCase{"a word on two lines", Manifest(R"({"cards":[{"word":"a\nb"}]},)" + WordPairs(5)), "control character"},
        BadCase{"a description of 151 characters",
                Manifest(WordPairs(5) + R"(,{"cards":[{"word":"a"}],"description":")" + QByteArray(151, 'd') + R"("})"),
                "Pair 6's description is longer than 150 characters"},
        BadCase{"a picture file up the folder tree", Manifest(R"({"cards":[{"picture":"../../etc/passwd"}]},)" + WordPairs(5)),
                "names its file \"../../etc/passwd\""},
        BadCase{"a picture file at an absolute path", Manifest(R"({"cards":[{"sound":"/tmp/x"}]},)" + WordPairs(5)), "names its file"},
        BadCase{"a picture file in capitals", Manifest(R"({"cards":[{"picture":"Granny"}]},)" + WordPairs(5)), "names its file"},
        BadCase{"an icon outside the folder", Manifest(WordPairs(6), R"("icon":"../icon",)"), "icon names its file"},
        BadCase{"a spoken name too long",
                Manifest(R"({"cards":[{"picture":"a","name":")" + QByteArray(61, 'x') + R"("}]},)" + WordPairs(5)),
                "spoken name is longer than 60 characters"},
        BadCase{"a word of one letter under 20,000 marks",
                Manifest(R"({"cards":[{"word":")" + StruckLetter(20000) + R"("}]},)" + WordPairs(5)),
                "Pair 1, card 1's word is longer than 24 characters: its letters and marks"},
        BadCase{"a word under marks that its spoken name leaves out",
                Manifest(WordPairs(3) + R"(,{"cards":[{"word":"b"},{"word":")" + StruckLetter(193) + R"(","name":"b"}]},)" + WordPairs(2)),
                "Pair 4, card 2's word is longer than 24 characters"},
        BadCase{"a word of 24 families of four, too many bytes",
                Manifest(R"({"cards":[{"word":")" + QByteArray("👨‍👩‍👧‍👦").repeated(24) + R"("}]},)" + WordPairs(5)),
                "Pair 1, card 1's word is longer than 24 characters"},
        BadCase{"a set's name of one letter under 20,000 marks",
                R"({"format":"twindle-set","version":1,"name":")" + StruckLetter(20000) + R"(","pairs":[)" + WordPairs(6) + "]}",
                "The set's name is longer than 40 characters"},
        BadCase{"a spoken name of one letter under 20,000 marks",
                Manifest(R"({"cards":[{"picture":"a","name":")" + StruckLetter(20000) + R"("}]},)" + WordPairs(5)),
                "Pair 1, card 1's spoken name is longer than 60 characters"},
        BadCase{"a description of one letter under 20,000 marks",
                Manifest(WordPairs(5) + R"(,{"cards":[{"word":"a"}],"description":")" + StruckLetter(20000) + R"("})"),
                "Pair 6's description is longer than 150 characters"},
        BadCase{"a picture's file name of 200,000 letters",
                Manifest(R"({"cards":[{"picture":")" + QByteArray(200000, 'x') + R"("}]},)" + WordPairs(5)), "Pair 1, card 1 names its file"},
        BadCase{"nested a hundred thousand deep", QByteArray(100000, '['), "nested deeper"},
        BadCase{"a card nested in a card", Manifest(R"({"cards":[{"word":"a","name":{"x":[1]}}]},)" + WordPairs(5)), "nested deeper"},
        BadCase{"larger than any set", Manifest(WordPairs(6), R"("x":")" + QByteArray(300 * 1024, 'x') + R"(",)"), "larger than 256 KB"}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(CardNames, AFileNameIsCleanedIntoASpokenName) {
    const std::pair<const char*, const char*> cases[]{
        {"granny_smith-2.jpg", "granny smith 2"},
        {"/home/ann/Pictures/Our  Dog.final.png", "Our Dog final"},
        {"___.png", "card"},
        {"Żółw.webp", "Żółw"},
        {"a_very_long_name_of_a_photo_taken_on_the_first_day_of_our_holiday_by_the_sea.jpg",
         "a very long name of a photo taken on the first day of our ho"},
    };
    for (const auto& [file, spoken] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(CleanCardName(QString::fromUtf8(file)), QString::fromUtf8(spoken));
    }
    // A file name of one letter under marks gives a name that a set may hold.
    const QString struck = CleanCardName(QString::fromUtf8(StruckLetter(2000)) + ".wav");
    EXPECT_EQ(CheckSetText(struck, "The name", OwnSetLimits::SpokenNameLimit, false), QString()) << "its name is " << struck.size() << " long";
}

} // namespace
