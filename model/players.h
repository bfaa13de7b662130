#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// How well the computer player remembers the tiles it has seen face up.
enum class ComputerStrength : int16_t { Weak = 1, Medium = 2, Strong = 3 };

// One row per strength: its name in the settings file and the chance that a tile seen face up
// stays in the computer's memory (a weak partner forgets most of what it saw, a strong one nothing).
struct StrengthRow {
    ComputerStrength Strength;
    const char* Name;
    double Remembers;
};
const std::vector<StrengthRow>& ComputerStrengths();
const StrengthRow* StrengthNamed(const QString& name);
const StrengthRow& StrengthOf(ComputerStrength strength);

// The colours a token can have, in the order the players' strip offers them: a name that is said
// and stored, and the colour shown. Each is told apart from the others by a child at a glance.
struct TokenColour {
    const char* Name;
    QRgb Rgb;
};
const std::vector<TokenColour>& TokenColours();
const TokenColour* TokenColourNamed(const QString& name);

// One player at the table: a name, a token (a colour and a built-in picture, by their names) and,
// for the computer, its strength.
struct Player {
    QString Name;
    QString Colour;
    QString Picture;
    std::optional<ComputerStrength> Computer;

    bool operator==(const Player&) const = default;
};

// The players of the table, in the order they take their turns: one to four, at most one of them
// the computer. Every player it holds has a name of at most MaxNameLength characters, a known
// colour and a picture a token may show.
class Players {
public:
    static constexpr int MaxPlayers = 4;
    static constexpr int MaxNameLength = 20;
    // Any twenty letters of any script fit; only a name of long combined characters (letters with
    // many marks, joined emoji) is cut sooner, so that the settings file always holds it whole.
    static constexpr int MaxNameBytes = 90;
    // The dancing pear: the computer's own token picture, beside every tile picture.
    static constexpr const char* ComputerPicture = "FUNPEAR1";

    // One human player, the table of a game without players chosen.
    Players();

    // The table of these players, or nullopt when they are not one: none, more than MaxPlayers,
    // more than one computer, or a player whose name is empty once trimmed or whose colour or
    // picture is unknown. Names are trimmed, cleared of control characters and cut to length.
    static std::optional<Players> Make(std::vector<Player> players);
    // The player the table starts with, and the computer as a new player offers it.
    static Player DefaultPlayer(int place);
    static Player DefaultComputer();

    int Count() const { return static_cast<int>(list.size()); }
    const Player& At(int place) const { return list.at(static_cast<size_t>(place)); }
    const std::vector<Player>& List() const { return list; }
    // The place of the computer at the table, or -1 when every player is human.
    int ComputerPlace() const;
    bool operator==(const Players&) const = default;

private:
    explicit Players(std::vector<Player> players) : list(std::move(players)) {}
    std::vector<Player> list;
};

// A name as the table keeps it: blanks around it, control characters and the marks that steer the
// direction of text gone, at most
// Players::MaxNameLength characters and Players::MaxNameBytes bytes of UTF-8, cut between two
// characters as a reader counts them, never inside a letter with its marks or a surrogate pair.
QString PlayerName(const QString& typed);
// A name as a person reads it, for telling two players apart: in one case, with its blanks
// gathered and none round it, and its letters in one Unicode form (composed, wide letters as
// narrow ones). Two names with the same reading are the same name to the children at the table.
QString NameAsRead(const QString& name);
// Whether a token may show this picture: a tile picture of the catalogue, or the dancing pear.
bool TokenPicture(const QString& picture);
