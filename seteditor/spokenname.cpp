#include "seteditor/spokenname.h"

#include "sets/manifest.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool Matches(const QString& token, const char* pattern) {
    const QRegularExpression re(QStringLiteral("^(?:%1)$").arg(QLatin1String(pattern)), QRegularExpression::CaseInsensitiveOption);
    return re.match(token).hasMatch();
}

bool Number(const QString& token, int low, int high, int minDigits, int maxDigits) {
    if (token.size() < minDigits || token.size() > maxDigits) return false;
    bool ok = false;
    const int n = token.toInt(&ok);
    return ok && n >= low && n <= high;
}

// 20240112, or 2024 01 12, or 12 01 2024: how many tokens from i on make a date.
int DateAt(const QStringList& t, qsizetype i) {
    if (Matches(t[i], "(19|20)\\d\\d(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])")) return 1;
    if (i + 2 >= t.size()) return 0;
    if (Number(t[i], 1900, 2099, 4, 4) && Number(t[i + 1], 1, 12, 1, 2) && Number(t[i + 2], 1, 31, 1, 2)) return 3;
    if (Number(t[i], 1, 31, 1, 2) && Number(t[i + 1], 1, 12, 1, 2) && Number(t[i + 2], 1900, 2099, 4, 4)) return 3;
    return 0;
}

// The time that follows a date: 093015 or 183012345, or 10 15 03, after an optional "at".
int TimeAt(const QStringList& t, qsizetype i) {
    qsizetype at = i;
    if (at < t.size() && t[at].compare(QLatin1String("at"), Qt::CaseInsensitive) == 0) ++at;
    if (at < t.size() && Matches(t[at], "\\d{6}(\\d{3})?")) return int(at + 1 - i);
    qsizetype end = at;
    while (end < t.size() && end - at < 3 && Matches(t[end], "\\d{1,2}")) ++end;
    if (end - at >= 2) return int(end - i);
    return 0;
}

} // namespace

QString DefaultSpokenName(const QString& fileName) {
    const QString cleaned = CleanCardName(fileName);
    const QStringList tokens = cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList kept;
    for (qsizetype i = 0; i < tokens.size();) {
        const QString& token = tokens[i];
        if (i == 0 && Matches(token, "(IMG|DSC|DSCN|DSCF|PXL|VID|MVIMG|PANO)\\d*|Screenshot")) {
            ++i;
            if (i < tokens.size() && DateAt(tokens, i) == 0 && Matches(tokens[i], "\\d{3,5}")) ++i; // the camera's counter
            continue;
        }
        if (Matches(token, "WA\\d{4}")) { // a messenger's counter
            ++i;
            continue;
        }
        if (const int date = DateAt(tokens, i); date > 0) {
            i += date;
            i += TimeAt(tokens, i);
            continue;
        }
        kept << token;
        ++i;
    }
    return kept.isEmpty() ? cleaned : kept.join(QLatin1Char(' '));
}
