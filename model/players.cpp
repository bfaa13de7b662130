#include "model/players.h"

#include "assets/picturenames.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

const std::vector<StrengthRow>& ComputerStrengths() {
    // Static, because StrengthNamed and StrengthOf hand out pointers and references to these rows,
    // which must outlive the call.
    static const std::vector<StrengthRow> Rows = {
        {ComputerStrength::Weak, "Weak", 0.25},
        {ComputerStrength::Medium, "Medium", 0.6},
        {ComputerStrength::Strong, "Strong", 1.0},
    };
    return Rows;
}

const StrengthRow* StrengthNamed(const QString& name) {
    for (const StrengthRow& row : ComputerStrengths())
        if (name.compare(QLatin1String(row.Name), Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

const StrengthRow& StrengthOf(ComputerStrength strength) {
    for (const StrengthRow& row : ComputerStrengths())
        if (row.Strength == strength) return row;
    // A value outside the table is treated as the first row, Weak, so callers always get a usable
    // row.
    return ComputerStrengths().front();
}

const std::vector<TokenColour>& TokenColours() {
    static const std::vector<TokenColour> Colours = {
        {"Blue", qRgb(0x1E, 0x63, 0xD6)},   {"Red", qRgb(0xD6, 0x1E, 0x1E)},
        {"Green", qRgb(0x1E, 0x9E, 0x3A)},  {"Orange", qRgb(0xF2, 0x8A, 0x10)},
        {"Purple", qRgb(0x7B, 0x2F, 0xBE)}, {"Yellow", qRgb(0xF5, 0xD0, 0x1A)},
        {"Pink", qRgb(0xF0, 0x6E, 0xB4)},   {"Brown", qRgb(0x8A, 0x55, 0x2B)},
    };
    return Colours;
}

const TokenColour* TokenColourNamed(const QString& name) {
    for (const TokenColour& colour : TokenColours())
        if (name.compare(QLatin1String(colour.Name), Qt::CaseInsensitive) == 0) return &colour;
    return nullptr;
}

bool TokenPicture(const QString& picture) {
    return picture.compare(QLatin1String(Players::ComputerPicture), Qt::CaseInsensitive) == 0 ||
           !PictureSpokenName(picture).isEmpty();
}

QString PlayerName(const QString& typed) {
    QString clean;
    clean.reserve(typed.size());
    // The marks that steer the direction of text (embeddings, overrides, isolates, the direction
    // marks): a name shown among other text is isolated by the strip, and would otherwise turn it round.
    const auto steersDirection = [](char16_t u) {
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
    };
    for (const QChar c : typed) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph || steersDirection(c.unicode()))
            continue;
        clean.append(c);
    }
    clean = clean.trimmed();

    // Cut after the last whole character that keeps the name within both limits.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, clean);
    qsizetype keep = 0;
    qsizetype bytes = 0;
    int count = 0;
    for (qsizetype from = 0; from < clean.size() && count < Players::MaxNameLength;) {
        characters.setPosition(from);
        qsizetype to = characters.toNextBoundary();
        if (to < 0) to = clean.size();
        bytes += QStringView(clean).sliced(from, to - from).toUtf8().size();
        if (bytes > Players::MaxNameBytes) break;
        keep = to;
        from = to;
        ++count;
    }
    return clean.left(keep).trimmed();
}

QString NameAsRead(const QString& name) {
    return PlayerName(name).normalized(QString::NormalizationForm_KC).toCaseFolded().simplified();
}

Player Players::DefaultPlayer(int place) {
    struct Seat {
        const char* Colour;
        const char* Picture;
    };
    // A cat, a bear, an elephant and a goldfish: four tokens that differ in shape as well as colour.
    static constexpr std::array<Seat, MaxPlayers> Seats = {
        {{"Blue", "PIC43"}, {"Red", "PIC21"}, {"Green", "PIC24"}, {"Orange", "PIC44"}}};
    // A place past the last seat borrows that seat's token but keeps its own number in the name.
    const Seat& seat = Seats[static_cast<size_t>(std::clamp(place, 0, MaxPlayers - 1))];
    return {QStringLiteral("Player %1").arg(place + 1), QLatin1String(seat.Colour),
            QLatin1String(seat.Picture), std::nullopt};
}

Player Players::DefaultComputer() {
    return {QStringLiteral("Pear"), QStringLiteral("Yellow"), QLatin1String(ComputerPicture),
            ComputerStrength::Medium};
}

Players::Players() : list{DefaultPlayer(0)} {}

int Players::ComputerPlace() const {
    // Make lets in one computer at most, so the first one found in its list is the only one.
    for (int place = 0; place < Count(); ++place)
        if (At(place).Computer) return place;
    return -1;
}

std::optional<Players> Players::Make(std::vector<Player> players) {
    if (players.empty() || players.size() > MaxPlayers) return std::nullopt;
    int computers = 0;
    for (Player& p : players) {
        // Cleaned before the test for emptiness, so a name of nothing but spaces is refused.
        p.Name = PlayerName(p.Name);
        const TokenColour* colour = TokenColourNamed(p.Colour);
        if (p.Name.isEmpty() || !colour || !TokenPicture(p.Picture)) return std::nullopt;
        // Stores the table's spelling: "blue" becomes "Blue".
        p.Colour = QLatin1String(colour->Name);
        if (p.Computer) {
            // An unknown strength is refused here, since StrengthOf would quietly play it as Weak.
            const auto known = std::ranges::find(ComputerStrengths(), *p.Computer, &StrengthRow::Strength);
            if (known == ComputerStrengths().end() || ++computers > 1) return std::nullopt;
        }
    }
    return Players(std::move(players));
}
