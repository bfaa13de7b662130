// The record's games as a spreadsheet reads them, apart from the database, so that the Progress
// window's module carries these and nothing of the database.
#include "services/progressrecord.h"
#include "services/progresscsv.h"

#include "model/choices.h"
#include "model/score.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The columns of numbers the game writes itself (pairs, tiles turned, seconds, score): a
// spreadsheet reads them as numbers, a negative score too.
constexpr std::array<bool, 13> NumberColumns{false, false, false, false, false, false, false,
                                             true,  true,  true,  true,  false, false};

// A text cell that a spreadsheet would take for a formula (a name such as "=HYPERLINK(...)") gets an
// apostrophe before it, as spreadsheet programs advise, so that it is shown as the text it is.
QString AsText(const QString& text) {
    static constexpr std::array<char16_t, 6> FormulaStarts{u'=', u'+', u'-', u'@', u'\t', u'\r'};
    if (!text.isEmpty() && std::ranges::find(FormulaStarts, text.front().unicode()) != FormulaStarts.end())
        return QLatin1Char('\'') + text;
    return text;
}

// Quotes a field only when a comma, a quote or a line break would split it, and doubles the quotes
// inside: 5" tile becomes "5"" tile".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

const char* const StrengthNames[] = {"", "Weak", "Medium", "Strong"};

// A choice the catalogue knows is written as its menu shows it; any other as it was stored.
QString BuiltInCaption(const ChoiceRow* choice, const QString& stored) {
    return choice ? QString::fromLatin1(choice->Caption) : stored;
}

// A verdict the game knows is written as the game-over screen shows it; any other as it was stored.
QString VerdictCaption(const QString& stored) {
    const QByteArray key = stored.toUtf8();
    const VerdictStyle* verdict = VerdictByKey({key.constData(), size_t(key.size())});
    return verdict ? QString::fromLatin1(verdict->Caption) : stored;
}

int16_t Narrow(int code) { return code >= INT16_MIN && code <= INT16_MAX ? int16_t(code) : int16_t(0); }

// Code 2 in LevelNames gives Two; 0, a negative code or one past the end is written as its number.
// The sign is tested before the cast, which would turn -1 into a huge index.
template <size_t N> QString Named(const char* const (&names)[N], int code) {
    return code > 0 && size_t(code) < N ? QString::fromLatin1(names[code]) : QString::number(code);
}

} // namespace

// The order has to match CsvFields, column for column.
QStringList ProgressRecord::CsvHeader() {
    return {QStringLiteral("Ended"),   QStringLiteral("Player"),       QStringLiteral("Image set"),
            QStringLiteral("Own set"), QStringLiteral("Level"),        QStringLiteral("Strategy"),
            QStringLiteral("Scored"),  QStringLiteral("Pairs"),        QStringLiteral("Tiles turned"),
            QStringLiteral("Seconds"), QStringLiteral("Score"),        QStringLiteral("Verdict"),
            QStringLiteral("Computer")};
}

QStringList ProgressRecord::CsvFields(const GameRecord& g) {
    const QByteArray key = g.imageSet.toUtf8();
    return {
        g.ended.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        g.player,
        BuiltInCaption(g.ownSet ? nullptr : ImageSetByKey({key.constData(), size_t(key.size())}), g.imageSet),
        g.ownSet ? QStringLiteral("Yes") : QStringLiteral("No"),
        BuiltInCaption(LevelChoice(Narrow(g.level)), QString::number(g.level)),
        BuiltInCaption(StrategyChoice(Narrow(g.strategy)), QString::number(g.strategy)),
        g.scored ? QStringLiteral("Yes") : QStringLiteral("No"),
        QString::number(g.pairs),
        QString::number(g.tilesTurned),
        QString::number(g.seconds),
        g.score ? QString::number(*g.score) : QString(),
        VerdictCaption(g.verdict),
        g.computerStrength ? Named(StrengthNames, *g.computerStrength) : QString(),
    };
}

namespace {

// One line of the file; a column past the record's own is text.
QString CsvLine(const QStringList& fields) {
    QStringList out;
    for (qsizetype column = 0; column < fields.size(); ++column) {
        const bool number = size_t(column) < NumberColumns.size() && NumberColumns[size_t(column)];
        out << CsvField(number ? fields[column] : AsText(fields[column]));
    }
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

} // namespace

QByteArray ProgressRecord::ToCsv(const std::vector<GameRecord>& games) {
    Q_ASSERT(size_t(CsvHeader().size()) == NumberColumns.size());
    QString text = QChar(0xFEFF) + CsvLine(CsvHeader());
    for (const auto& g : games) text += CsvLine(CsvFields(g));
    return text.toUtf8();
}

QByteArray ClassCsv(const std::vector<GameRecord>& games, const QString& className) {
    QString text = QChar(0xFEFF) + CsvLine(ProgressRecord::CsvHeader() << QStringLiteral("Class"));
    for (const auto& g : games) text += CsvLine(ProgressRecord::CsvFields(g) << className);
    return text.toUtf8();
}
