#include "model/playerssettings.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace {

// Quiet unless switched on, with the settings file's other lines
// (QT_LOGGING_RULES="twindle.settings.info=true").
Q_LOGGING_CATEGORY(lcPlayers, "twindle.settings", QtWarningMsg)

constexpr QLatin1StringView EncodedMark("b64:");
constexpr QLatin1StringView HumanMark("No");

QString Key(int place, const char* part) {
    return QStringLiteral("Player%1%2").arg(place + 1).arg(QLatin1String(part));
}

// Text the file keeps byte for byte and reads back unchanged: printable ASCII that does not look
// quoted (the reader takes one pair of quotes off) and does not begin as an encoded name.
bool StandsAsIs(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    if (name.startsWith(u'"') || name.startsWith(u'\'')) return false;
    return !name.startsWith(EncodedMark, Qt::CaseInsensitive);
}

} // namespace

QString StoredName(const QString& name) {
    if (StandsAsIs(name)) return name;
    return EncodedMark + QString::fromLatin1(name.toUtf8().toBase64());
}

std::optional<QString> NameFromStored(const QString& stored) {
    if (!stored.startsWith(EncodedMark, Qt::CaseInsensitive)) return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.sliced(EncodedMark.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    // Bytes that are no UTF-8 are a damaged name, not one to show with replacement marks.
    const QString name = QString::fromUtf8(*decoded);
    if (name.toUtf8() != *decoded) return std::nullopt;
    return name;
}

std::vector<std::pair<QString, QString>> PlayersSettings(const Players& players) {
    std::vector<std::pair<QString, QString>> lines;
    lines.emplace_back(QStringLiteral("Players"), QString::number(players.Count()));
    for (int place = 0; place < players.Count(); ++place) {
        const Player& p = players.At(place);
        lines.emplace_back(Key(place, "Name"), StoredName(p.Name));
        lines.emplace_back(Key(place, "Colour"), p.Colour);
        lines.emplace_back(Key(place, "Picture"), p.Picture);
        lines.emplace_back(Key(place, "Computer"),
                           p.Computer ? QLatin1String(StrengthOf(*p.Computer).Name) : QString(HumanMark));
    }
    return lines;
}

Players ReadPlayers(const std::function<std::optional<QString>(const QString& key)>& read) {
    const QString countKey = QStringLiteral("Players");
    const std::optional<QString> count = read(countKey);
    if (!count) return Players(); // a file from before the players
    // The table falls back to one player, and says which entry it could not use.
    const auto damaged = [](const QString& key, const char* why) {
        qCInfo(lcPlayers) << "the players read as one player:" << key << why;
        return Players();
    };
    bool number = false;
    const int n = count->trimmed().toInt(&number);
    if (!number || n < 1 || n > Players::MaxPlayers)
        return damaged(countKey, "is no count of one to four players");

    std::vector<Player> table;
    for (int place = 0; place < n; ++place) {
        QString fields[4];
        const char* parts[4] = {"Name", "Colour", "Picture", "Computer"};
        for (int f = 0; f < 4; ++f) {
            const auto value = read(Key(place, parts[f]));
            if (!value) return damaged(Key(place, parts[f]), "is missing");
            fields[f] = value->trimmed();
        }
        const auto name = NameFromStored(fields[0]);
        if (!name) return damaged(Key(place, "Name"), "is no name");
        Player p{*name, fields[1], fields[2], std::nullopt};
        if (fields[3].compare(HumanMark, Qt::CaseInsensitive) != 0) {
            const StrengthRow* strength = StrengthNamed(fields[3]);
            if (!strength) return damaged(Key(place, "Computer"), "is neither No nor a strength");
            p.Computer = strength->Strength;
        }
        table.push_back(std::move(p));
    }
    auto made = Players::Make(std::move(table));
    if (!made)
        return damaged(countKey,
                       "are no table: an empty name, an unknown colour or picture, or two computers");
    return *std::move(made);
}
