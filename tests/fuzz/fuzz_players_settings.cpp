// A settings file of any shape read for its players: the table read is always one the game can
// hold, and written back (with the seats beyond it taken out) and read again it is the same table.
#include "model/playerssettings.h"
#include "services/profile.h"
#include "tests/fuzz/propertycheck.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr PropertyCheck Check{"players"};

// A key read as the settings file reads one: its value in "Game Settings", at most 127 Latin-1
// characters, an empty value as missing.
std::optional<QString> ReadFrom(const QByteArray& file, const QString& key) {
    const auto value = FindProfileValue(file, "Game Settings", key.toLatin1());
    if (!value || value->isEmpty()) return std::nullopt;
    return QString::fromLatin1(value->left(127));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Players read = ReadPlayers([&](const QString& key) { return ReadFrom(file, key); });
    Check(read.Count() >= 1 && read.Count() <= Players::MaxPlayers, "one to four players");
    Check(Players::Make(read.List()) == read, "the table read needs no mending");

    QByteArray rewritten = file;
    for (const auto& [key, value] : PlayersSettings(read)) {
        for (const QChar c : value)
            Check(c.unicode() >= 0x20 && c.unicode() <= 0x7E, "a stored value is printable ASCII");
        Check(value.size() <= 127, "a stored value fits the file");
        rewritten = SetProfileValue(rewritten, "Game Settings", key.toLatin1(), value.toLatin1());
    }
    for (const QString& key : PlayersKeysGone(read)) rewritten = RemoveProfileKey(rewritten, "Game Settings", key.toLatin1());
    for (const QString& key : PlayersKeysGone(read))
        Check(!FindProfileValue(rewritten, "Game Settings", key.toLatin1()), "a seat beyond the table's is gone from the file");
    const Players again = ReadPlayers([&](const QString& key) { return ReadFrom(rewritten, key); });
    Check(again == read, "the table written reads back as itself");
    return 0;
}
