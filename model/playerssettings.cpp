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

QStringList PlayersKeysGone(const Players& players) {
    QStringList gone;
    for (int place = players.Count(); place < Players::MaxPlayers; ++place)
        for (const char* part : {"Name", "Colour", "Picture", "Computer"}) gone << Key(place, part);
    return gone;
}

Players ReadPlayers(const std::function<std::optional<QString>(const QString& key)>& read) {
    const QString countKey = QStringLiteral("Players");
    const std::optional<QString> count = read(countKey);
    if (!count) return Players(); // a file from before the players
    // Each entry that cannot be used is named, with what it costs.
    const auto damaged = [](const QString& key, const char* why) {
        qCInfo(lcPlayers) << "the players' entry" << key << why;
    };
    bool number = false;
    int seatsToRead = count->trimmed().toInt(&number);
    const bool counted = number && seatsToRead >= 1 && seatsToRead <= Players::MaxPlayers;
    if (!counted) {
        damaged(countKey, "is no count of one to four players: every seat that can be read is kept");
        seatsToRead = Players::MaxPlayers;
    }

    std::vector<Player> table;
    bool computer = false;
    for (int place = 0; place < seatsToRead; ++place) {
        const char* parts[4] = {"Name", "Colour", "Picture", "Computer"};
        std::optional<QString> fields[4];
        int missing = 0;
        for (int f = 0; f < 4; ++f) {
            fields[f] = read(Key(place, parts[f]));
            if (fields[f]) *fields[f] = fields[f]->trimmed();
            missing += !fields[f];
        }
        // Without a count, a seat of which nothing is in the file is simply not there.
        if (!counted && missing == 4) continue;
        const auto seatLost = [&](const char* part, const char* why) { damaged(Key(place, part), why); };
        int gone = 0;
        while (gone < 4 && fields[gone]) ++gone;
        if (gone < 4) {
            seatLost(parts[gone], "is missing: the seat is left out");
            continue;
        }
        const auto name = NameFromStored(*fields[0]);
        if (!name || PlayerName(*name).isEmpty()) {
            seatLost("Name", "is no name: the seat is left out");
            continue;
        }
        const TokenColour* colour = TokenColourNamed(*fields[1]);
        if (!colour) {
            seatLost("Colour", "is no colour of a token: the seat is left out");
            continue;
        }
        if (!TokenPicture(*fields[2])) {
            seatLost("Picture", "is no picture of a token: the seat is left out");
            continue;
        }
        Player p{PlayerName(*name), QLatin1String(colour->Name), *fields[2], std::nullopt};
        if (fields[3]->compare(HumanMark, Qt::CaseInsensitive) != 0) {
            const StrengthRow* strength = StrengthNamed(*fields[3]);
            if (!strength) {
                seatLost("Computer", "is neither No nor a strength: the seat is left out");
                continue;
            }
            if (computer) {
                seatLost("Computer", "is a second computer: the seat is left out");
                continue;
            }
            computer = true;
            p.Computer = strength->Strength;
        }
        table.push_back(std::move(p));
    }
    auto made = Players::Make(std::move(table));
    return made ? *std::move(made) : Players();
}
