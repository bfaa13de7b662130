// The players of the table: their names in any script, their tokens, at most one computer, and
// the keys that keep them in the settings file.
#include "model/playerssettings.h"
#include "tests/common/logcapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Typed and Kept are QStrings because several rows are built from repeated or cut characters.
struct NameCase {
    const char* What;
    QString Typed;
    QString Kept;
};

TEST(PlayerNames, NamesAreTrimmedClearedOfControlsAndCutBetweenCharacters) {
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    const QString cyrillic20 = QString(20, QChar(0x0416)); // Ж
    const QString han20 = QString(20, QChar(0x732B));      // 猫
    const QString grin = QStringLiteral("\U0001F600");     // one emoji, a surrogate pair
    const QString e_acute = QStringLiteral("e\u0301");     // e and a combining accent
    QString grins21;
    for (int i = 0; i < 21; ++i)
        grins21 += grin;
    QString accents21;
    for (int i = 0; i < 21; ++i)
        accents21 += e_acute;
    const std::vector<NameCase> table{
        {"a plain name", QStringLiteral("Maya"), QStringLiteral("Maya")},
        {"blanks around it", QStringLiteral("  Tom \t"), QStringLiteral("Tom")},
        {"a line break and a tab inside", QStringLiteral("Ma\nya\tB"), QStringLiteral("MayaB")},
        {"twenty letters", twenty, twenty},
        {"twenty-one letters", twenty + u'u', twenty},
        {"twenty Cyrillic letters and more", cyrillic20 + QStringLiteral("ЖЖ"), cyrillic20},
        {"twenty Han characters and more", han20 + QChar(0x732B), han20},
        {"twenty-one emoji, each a surrogate pair", grins21, grins21.left(40)},
        {"twenty-one letters with accents", accents21, accents21.left(40)},
        {"only blanks", QStringLiteral("   "), QString()},
        {"blanks left at the cut", twenty.left(19) + QStringLiteral("  x"), twenty.left(19)},
        {"a right-to-left override that would turn the text round", QStringLiteral("Ann\u202Eabc\u202C"), QStringLiteral("Annabc")},
        {"embeddings and an override of each kind", QStringLiteral("\u202AA\u202BB\u202DC\u202C"), QStringLiteral("ABC")},
        {"isolates round an Arabic name", QStringLiteral("\u2067\u0644\u064A\u0644\u0649\u2069"), QStringLiteral("\u0644\u064A\u0644\u0649")},
        {"a first-strong isolate and a left-to-right isolate", QStringLiteral("\u2068Bo\u2069 \u2066Cy\u2069"), QStringLiteral("Bo Cy")},
        {"direction marks and the Arabic letter mark", QStringLiteral("\u200EMaya\u200F\u061C"), QStringLiteral("Maya")},
        {"a name of direction marks only", QStringLiteral("\u200E\u200F"), QString()},
    };
    for (const NameCase& c : table) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(PlayerName(c.Typed), c.Kept);
    }
}

// Four families are only four characters, well within twenty, so it is the limit in bytes that
// cuts here. Three take 75 bytes and four would take 100. The cut must fall between whole
// families, even though part of the fourth might still fit.
TEST(PlayerNames, ALongCombinedCharacterIsCutWholeToKeepTheNameInTheFile) {
    // A family emoji is seven code points joined, 25 bytes of UTF-8: three fit, the fourth does not.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    // Four emoji of 4 bytes and three joiners of 3 make 16 + 9 = 25. This is asserted first
    // because the number of families that fit rests on it.
    ASSERT_EQ(family.toUtf8().size(), 25);
    const QString kept = PlayerName(family + family + family + family);
    EXPECT_EQ(kept, family + family + family);
    EXPECT_LE(kept.toUtf8().size(), Players::MaxNameBytes);
}

// The defaults let a row name only what it tests. Humans made this way share one colour and one
// picture, and tables of them are still accepted, so Make does not ask for tokens that differ. The
// nullopt is what marks a player as human.
Player Human(const char* name, const char* colour = "Red", const char* picture = "PIC11") {
    return {QString::fromUtf8(name), QLatin1String(colour), QLatin1String(picture), std::nullopt};
}
// Only the strength is replaced, so any refusal of a table built with this comes from the strength
// or from the other seats. A value outside the enumeration passes through unchanged for Make to
// judge.
Player Computer(ComputerStrength s) {
    Player p = Players::DefaultComputer();
    p.Computer = s;
    return p;
}

TEST(PlayersTable, ATableHoldsOneToFourPlayersAndAtMostOneComputer) {
    struct TableCase {
        const char* What;
        std::vector<Player> Seats;
        bool Made;
        // -1 stands for a table without a computer; otherwise it is the seat counted from 0.
        int ComputerPlace = -1;
    };
    const std::vector<TableCase> table{
        {"one human", {Human("Maya")}, true},
        {"four humans", {Human("A"), Human("B"), Human("C"), Human("D")}, true},
        {"three humans and the computer",
         {Human("A"), Computer(ComputerStrength::Weak), Human("C"), Human("D")},
         true,
         1},
        {"the computer alone", {Computer(ComputerStrength::Strong)}, true, 0},
        {"nobody", {}, false},
        {"five humans", {Human("A"), Human("B"), Human("C"), Human("D"), Human("E")}, false},
        {"two computers", {Computer(ComputerStrength::Weak), Computer(ComputerStrength::Strong)}, false},
        {"a computer of no known strength", {Human("A"), Computer(static_cast<ComputerStrength>(7))}, false},
        {"a name of blanks", {Human("A"), Human("  ")}, false},
        {"an unknown colour", {Human("A", "Teal")}, false},
        {"a picture that is no tile", {Human("A", "Red", "PIC999")}, false},
        {"a window picture as the token", {Human("A", "Red", "imgSound0")}, false},
        {"the dancing pear for a human", {Human("A", "Red", "FUNPEAR1")}, true},
    };
    for (const TableCase& c : table) {
        SCOPED_TRACE(c.What);
        const auto made = Players::Make(c.Seats);
        // Both outcomes are tested by the same line, and it is an ASSERT so that a table wrongly
        // made or refused ends the test there.
        ASSERT_EQ(made.has_value(), c.Made);
        if (made) {
            EXPECT_EQ(made->ComputerPlace(), c.ComputerPlace);
        }
    }
    // Make mends what it can before it judges: the blanks and the line break go, and "green" is
    // accepted without regard to case. A colour outside the palette, such as "Teal" above, is
    // refused.
    const auto made = Players::Make({Human("  Zoë\n", "green")});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->At(0).Name, QStringLiteral("Zoë"));
    EXPECT_EQ(made->At(0).Colour, QStringLiteral("Green")) << "the colour as the palette names it";
}

TEST(PlayersTable, TheDefaultTableIsOneHumanAndEveryDefaultSeatIsValid) {
    const Players one;
    ASSERT_EQ(one.Count(), 1);
    EXPECT_FALSE(one.At(0).Computer);
    std::vector<Player> seats;
    // Humans fill all places but one and the computer takes the last, so this is a full table and
    // the largest mix of default seats that can occur.
    for (int place = 0; place < Players::MaxPlayers - 1; ++place)
        seats.push_back(Players::DefaultPlayer(place));
    seats.push_back(Players::DefaultComputer());
    const auto made = Players::Make(seats);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->List(), seats) << "the defaults need no mending";
    // Tokens a child tells apart: no two default seats share a colour or a picture.
    for (size_t a = 0; a < seats.size(); ++a)
        for (size_t b = a + 1; b < seats.size(); ++b) {
            // b starts after a, so each two seats are compared once and no seat with itself; four
            // seats make six comparisons.
            EXPECT_NE(seats[a].Colour, seats[b].Colour);
            EXPECT_NE(seats[a].Picture, seats[b].Picture);
        }
}

// A settings file as a map of keys, read as Settings::ReadSetting reads one: without regard to
// case, blanks around the value gone, an empty value as missing, at most 127 characters.
struct KeyFile {
    // Keys are kept in lower case. Write and Read convert them, and code that reaches into the map
    // directly must do the same or it will miss the entry.
    std::map<QString, QString> keys;
    // Writing replaces the values of the keys it names and removes nothing, so entries of an
    // earlier, larger table stay in the file. The test with fewer players relies on this.
    void Write(const std::vector<std::pair<QString, QString>>& lines) {
        for (const auto& [key, value] : lines)
            keys[key.toLower()] = value;
    }
    // Blanks are trimmed before the cut, so they do not use up any of the 127 characters. A value
    // of blanks alone counts as missing, as if the key were not there.
    std::optional<QString> Read(const QString& key) const {
        const auto at = keys.find(key.toLower());
        if (at == keys.end() || at->second.trimmed().isEmpty()) return std::nullopt;
        return at->second.trimmed().left(127);
    }
    // The underscore keeps this member from hiding the type Players, which its own return type
    // names.
    Players Players_() const {
        return ReadPlayers([this](const QString& key) { return Read(key); });
    }
};

// Make's result is used without a check, which holds only while these four players meet its rules.
// The names cover Latin, Cyrillic, Han and an emoji, and the computer sits at index 2, so its keys
// in the file are those of Player3.
Players FourAtTheTable() {
    return *Players::Make({Human("Maya", "Red", "PIC43"), Human("Жанна", "Blue", "PIC21"),
                           Computer(ComputerStrength::Strong), Human("小明 😀", "Purple", "PIC101")});
}

TEST(PlayersSettings, EveryTableReadsBackAsItWasWritten) {
    // A name that itself begins with "b64:" must come back as typed and not be taken for an
    // encoded one. Twenty Han characters are 60 bytes of UTF-8, which in base64 take 80
    // characters, well within the 127 that Read returns.
    const std::vector<std::pair<const char*, Players>> tables{
        {"one player", Players()},
        {"two humans", *Players::Make({Human("Ann"), Human("Bo", "Blue", "PIC12")})},
        {"four of every script with the computer", FourAtTheTable()},
        {"names that look encoded or quoted",
         *Players::Make({Human("b64:QUJD"), Human("\"Bo\""), Human("'Al'"), Human("50% = half")})},
        {"twenty Han characters",
         *Players::Make({Human("Ann"), Human("猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫")})},
    };
    for (const auto& [what, players] : tables) {
        SCOPED_TRACE(what);
        KeyFile file;
        const auto lines = PlayersSettings(players);
        for (const auto& [key, value] : lines) {
            // Read cuts a value at 127 characters without a word, so a longer one would come back
            // damaged; checking here names the key at fault.
            EXPECT_LE(value.size(), 127) << key.toStdString() << " must fit the file's value";
            // 0x7E is the last printable ASCII character, so names in other scripts must be
            // written in an encoded form.
            for (const QChar c : value)
                EXPECT_LE(c.unicode(), 0x7E) << key.toStdString() << " must stand in the file";
        }
        file.Write(lines);
        EXPECT_EQ(file.Players_(), players);
    }
}

TEST(PlayersSettings, ThePlayersKeysComeAfterTheOthersAndLeaveThemAlone) {
    const auto lines = PlayersSettings(FourAtTheTable());
    ASSERT_FALSE(lines.empty());
    // The order is part of what is tested: the count comes first and the first player's name right
    // after it, where lines[1] looks for it.
    EXPECT_EQ(lines.front(), std::make_pair(QStringLiteral("Players"), QStringLiteral("4")));
    for (const auto& [key, value] : lines) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(key == u"Players" || key.startsWith(u"Player")) << "no key of the game's own choices";
        // The comparison ignores case because keys are read that way; a key differing from one of
        // these only in case would overwrite the game's own choice.
        for (const char* other : {"Image", "Level", "Strategy", "Scoring", "Sound", "Scanning"})
            EXPECT_NE(key.compare(QLatin1String(other), Qt::CaseInsensitive), 0);
    }
    EXPECT_EQ(lines[1], std::make_pair(QStringLiteral("Player1Name"), QStringLiteral("Maya")))
        << "a plain name stays readable in the file";
}

// A damaged entry costs only its own seat: the seats that can be read stay at the table, in their
// order, and the one entry that could not be used is named. A count that cannot be read leaves
// every seat that can; a file with no seat to read, or none of the players' keys, is one player.
TEST(PlayersSettings, AMissingOrDamagedEntryKeepsTheSeatsThatCanBeRead) {
    KeyFile good;
    good.Write(PlayersSettings(FourAtTheTable()));
    ASSERT_EQ(good.Players_().Count(), 4);
    struct Damage {
        const char* What;
        std::vector<std::pair<const char*, const char*>> Keys; // a value of nullptr: the key is gone
        const char* Kept;  // the seats of the good table still at the table, from 1; "" for one new player
        const char* Said;  // the entry the log line names; nullptr: nothing is said of an older file
    };
    const std::vector<Damage> table{
        {"no players' keys at all (an older file)", {{"Players", nullptr}}, "", nullptr},
        {"a count that is no number", {{"Players", "two"}}, "1234", "Players"},
        {"no players", {{"Players", "0"}}, "1234", "Players"},
        {"five players", {{"Players", "5"}}, "1234", "Players"},
        {"a negative count", {{"Players", "-2"}}, "1234", "Players"},
        {"a count with a fraction", {{"Players", "2.5"}}, "1234", "Players"},
        {"a player's name gone", {{"Player2Name", nullptr}}, "134", "Player2Name"},
        {"a name of blanks", {{"Player2Name", "   "}}, "134", "Player2Name"},
        {"an encoded name that is no base64", {{"Player2Name", "b64:&&&"}}, "134", "Player2Name"},
        {"an encoded name that is no UTF-8", {{"Player2Name", "b64:/w=="}}, "134", "Player2Name"},
        {"a colour gone", {{"Player1Colour", nullptr}}, "234", "Player1Colour"},
        {"an unknown colour", {{"Player1Colour", "Mauve"}}, "234", "Player1Colour"},
        {"an unknown picture", {{"Player4Picture", "PIC9999"}}, "123", "Player4Picture"},
        {"the computer's kind gone", {{"Player3Computer", nullptr}}, "124", "Player3Computer"},
        {"an unknown strength", {{"Player3Computer", "Grandmaster"}}, "124", "Player3Computer"},
        {"a second computer after the first", {{"Player4Computer", "Weak"}}, "123", "Player4Computer"},
        {"the count of two and the second seat damaged", {{"Players", "2"}, {"Player2Colour", "Mauve"}}, "1", "Player2Colour"},
        {"no seat that can be read", {{"Players", "1"}, {"Player1Name", nullptr}}, "", "Player1Name"},
    };
    for (const Damage& d : table) {
        SCOPED_TRACE(d.What);
        KeyFile file = good;
        for (const auto& [key, value] : d.Keys) {
            if (value)
                file.keys[QString::fromLatin1(key).toLower()] = QString::fromUtf8(value);
            else
                file.keys.erase(QString::fromLatin1(key).toLower());
        }
        std::vector<Player> kept;
        for (const char* seat = d.Kept; *seat; ++seat) kept.push_back(FourAtTheTable().At(*seat - '1'));
        const Players expected = kept.empty() ? Players() : *Players::Make(kept);
        const LogCapture log(QStringLiteral("twindle.settings.info=true"));
        EXPECT_EQ(file.Players_(), expected);
        const std::vector<QString> said = log.Lines("twindle.settings");
        if (!d.Said) {
            EXPECT_TRUE(said.empty());
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_TRUE(said[0].contains(QLatin1String(d.Said))) << said[0].toStdString();
        }
    }
}

TEST(PlayersSettings, FewerPlayersThanBeforeReadOnlyTheirOwnKeys) {
    // The file keeps a key once written: a table of two after one of four leaves Player3 and
    // Player4 behind, and they are not read.
    KeyFile file;
    file.Write(PlayersSettings(FourAtTheTable()));
    const Players two = *Players::Make({Human("Ann"), Human("Bo", "Blue", "PIC12")});
    file.Write(PlayersSettings(two));
    EXPECT_EQ(file.Players_(), two);
    // A human in the seat where the computer was stays human.
    const Players humans = *Players::Make({Human("Ann"), Human("Bo"), Human("Cy"), Human("Di")});
    file.Write(PlayersSettings(humans));
    EXPECT_EQ(file.Players_(), humans);
}

TEST(PlayersSettings, AHandEditedLongNameIsCutAndKeysReadWithoutRegardToCase) {
    KeyFile file;
    file.Write({{QStringLiteral("PLAYERS"), QStringLiteral(" 2 ")},
                {QStringLiteral("player1name"), QStringLiteral("Alexandra Konstantinopoulou")},
                {QStringLiteral("Player1Colour"), QStringLiteral("red")},
                {QStringLiteral("Player1Picture"), QStringLiteral("pic11")},
                {QStringLiteral("Player1Computer"), QStringLiteral("no")},
                {QStringLiteral("Player2Name"), QStringLiteral("Pear")},
                {QStringLiteral("Player2Colour"), QStringLiteral("Yellow")},
                {QStringLiteral("Player2Picture"), QStringLiteral("FUNPEAR1")},
                {QStringLiteral("Player2Computer"), QStringLiteral("weak")}});
    const Players read = file.Players_();
    ASSERT_EQ(read.Count(), 2);
    // "Alexandra" with its blank is ten characters, and ten more of the surname reach twenty. A
    // name that is too long is cut and the table is kept, unlike the damaged entries above.
    EXPECT_EQ(read.At(0).Name, QStringLiteral("Alexandra Konstantin"));
    EXPECT_EQ(read.At(0).Colour, QStringLiteral("Red"));
    // "no" is what marks a human in the file, and it must be present: without the key the entry
    // counts as damaged.
    EXPECT_FALSE(read.At(0).Computer);
    EXPECT_EQ(read.At(1).Computer, ComputerStrength::Weak);
}

} // namespace
