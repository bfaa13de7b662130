#pragma once

#include "model/players.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The players as keys of the settings file, after the game's other keys, which they leave as they
// are: "Players" holds how many there are, and "Player1Name", "Player1Colour", "Player1Picture"
// and "Player1Computer" (a strength, or "No" for a human) each player's part, from 1 up. A name
// of plain ASCII text stands as it is; any other goes in as "b64:" and its UTF-8 in base64, as the
// file holds only Latin-1.

// The key/value lines of a table, in the order they go into the file.
std::vector<std::pair<QString, QString>> PlayersSettings(const Players& players);

// The keys of the seats beyond the table's, which leave the file when it is written.
QStringList PlayersKeysGone(const Players& players);

// The table kept in the file, read through a reader of one key (a missing or empty key is
// nullopt). A damaged entry costs only its own seat: the seats that can be read stay, in their
// order (after the first computer, a second one is left out). A count that cannot be read keeps
// every seat that can. A file without the players' keys, or with no seat to read, is one player.
Players ReadPlayers(const std::function<std::optional<QString>(const QString& key)>& read);

// A name as the file stores it, and back; nullopt for a stored text that is no name.
QString StoredName(const QString& name);
std::optional<QString> NameFromStored(const QString& stored);
