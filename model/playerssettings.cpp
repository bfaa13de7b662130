#include "model/playerssettings.h"

#include <QByteArray>

namespace {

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
    const std::optional<QString> count = read(QStringLiteral("Players"));
    bool number = false;
    const int n = count ? count->trimmed().toInt(&number) : 0;
    if (!number || n < 1 || n > Players::MaxPlayers) return Players();

    std::vector<Player> table;
    for (int place = 0; place < n; ++place) {
        const auto name = read(Key(place, "Name"));
        const auto colour = read(Key(place, "Colour"));
        const auto picture = read(Key(place, "Picture"));
        const auto computer = read(Key(place, "Computer"));
        if (!name || !colour || !picture || !computer) return Players();
        const auto decoded = NameFromStored(*name);
        if (!decoded) return Players();
        Player p{*decoded, colour->trimmed(), picture->trimmed(), std::nullopt};
        if (computer->trimmed().compare(HumanMark, Qt::CaseInsensitive) != 0) {
            const StrengthRow* strength = StrengthNamed(computer->trimmed());
            if (!strength) return Players();
            p.Computer = strength->Strength;
        }
        table.push_back(std::move(p));
    }
    return Players::Make(std::move(table)).value_or(Players());
}
