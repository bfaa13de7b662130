// Stored values of any shape through the conversions the start-up applies to them, checked
// against a plain reading of decimal text: a sign, digits, a point and more digits.
#include "services/settings.h"
#include "tests/fuzz/propertycheck.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr PropertyCheck Check{"conversion"};

bool Digits(QStringView text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

struct Number {
    bool valid = false;
    bool zero = true;
    std::optional<int16_t> rounded; // nullopt when the rounded value is outside 16 bits
};

// The value of decimal text, rounded to the nearest integer with halves to the even one: the
// fraction, without its trailing zeros, compared as digits with "5".
Number Reference(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    Number number;
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    const qsizetype point = rest.indexOf(u'.');
    QStringView whole = point < 0 ? rest : rest.first(point);
    QStringView fraction = point < 0 ? QStringView() : rest.sliced(point + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !Digits(whole) || !Digits(fraction)) return number;
    number.valid = true;
    while (!whole.isEmpty() && whole.front() == u'0') whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);
    number.zero = whole.isEmpty() && fraction.isEmpty();
    if (whole.size() > 5) return number;
    int magnitude = whole.isEmpty() ? 0 : whole.toInt();
    const int half = fraction.compare(u"5");
    if (!fraction.isEmpty() && (half > 0 || (half == 0 && magnitude % 2 == 1))) ++magnitude;
    const int value = negative ? -magnitude : magnitude;
    if (value >= INT16_MIN && value <= INT16_MAX) number.rounded = static_cast<int16_t>(value);
    return number;
}

bool IsWord(const QString& text, const char* word) {
    const QString trimmed = text.trimmed();
    return trimmed.size() == static_cast<qsizetype>(qstrlen(word)) && trimmed.toLatin1().toLower() == word;
}

void CheckText(const QString& text, bool latin1) {
    const auto asInt = SettingToInt16(text);
    const auto asBool = SettingToBool(text);
    const Number number = Reference(text);
    Check(asInt == (number.valid ? number.rounded : std::nullopt), "a 16-bit setting reads as decimal text rounds");
    if (asInt) Check(asBool.has_value() && (*asInt == 0 || *asBool), "a number that reads as 16 bits reads as a flag too");
    if (!latin1) return;
    // The settings file holds Latin-1 text, in which only the two words are flags besides numbers.
    if (IsWord(text, "true")) Check(asBool == true, "\"True\" in any case is on");
    else if (IsWord(text, "false")) Check(asBool == false, "\"False\" in any case is off");
    else if (number.valid) Check(asBool == !number.zero, "a number is on unless it is zero");
    else Check(!asBool.has_value(), "any other text is no flag");
}

// Every 16-bit value comes back from the ways a player might write it into the file.
void CheckInt16(int16_t value) {
    const QString plain = QString::number(value);
    const QString digits = QString::number(value < 0 ? -static_cast<int>(value) : value);
    const QString sign = value < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const QString spellings[] = {plain, sign + digits, sign + QStringLiteral("000") + digits, QStringLiteral(" \t") + plain + QStringLiteral("  "),
                                 plain + QStringLiteral(".0"), plain + QStringLiteral(".4999"), plain + QStringLiteral(".")};
    for (const QString& text : spellings) Check(SettingToInt16(text) == value, "a 16-bit value reads back as itself");
    Check(SettingToBool(plain) == (value != 0), "a number is on unless it is zero");

    // A half goes to the even neighbour, away from zero for an odd value.
    const int magnitude = value < 0 ? -static_cast<int>(value) : value;
    const int even = magnitude % 2 == 1 ? magnitude + 1 : magnitude;
    const int rounded = value < 0 ? -even : even;
    const std::optional<int16_t> expected =
        rounded <= INT16_MAX && rounded >= INT16_MIN ? std::optional<int16_t>(static_cast<int16_t>(rounded)) : std::nullopt;
    Check(SettingToInt16(plain + QStringLiteral(".5")) == expected, "a half rounds to the even value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    CheckText(QString::fromLatin1(text, length), true);
    CheckText(QString::fromUtf8(text, length), false);
    if (size >= 2) CheckInt16(static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8))));
    return 0;
}
