// Settings files of any shape through the profile reader and writer. An input is a settings
// file, or "section NUL key NUL value NUL" followed by one to set that key instead of the level.
#include "services/profile.h"
#include "tests/fuzz/propertycheck.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr PropertyCheck Check{"profile"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView Trim(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
    return text;
}

// Names match like the game's: ASCII and Latin-1 letters without regard to case.
char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    const bool upper = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
    return static_cast<char>(upper ? u + 32 : u);
}

bool SameName(QByteArrayView a, QByteArrayView b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool HasLineBreak(QByteArrayView text) { return text.contains('\r') || text.contains('\n'); }

// What the game's settings writer may send: names and values that keep the file's lines as they are.
bool Writable(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    const QByteArrayView name = Trim(key);
    if (HasLineBreak(section) || section.contains(']') || HasLineBreak(key) || HasLineBreak(value)) return false;
    return !name.contains('=') && !name.startsWith('[') && !name.startsWith(';');
}

// What a read gives back for a value written: without its blanks and one pair of quotes.
QByteArrayView ReadBack(QByteArrayView value) {
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

struct Request {
    QByteArrayView section = "Game Settings";
    QByteArrayView key = "Level";
    QByteArrayView value = "3";
    QByteArrayView content;
};

Request Split(QByteArrayView input) {
    Request request;
    request.content = input;
    QByteArrayView parts[3];
    qsizetype at = 0;
    for (auto& part : parts) {
        const qsizetype nul = input.indexOf('\0', at);
        if (nul < 0) return request;
        part = input.sliced(at, nul - at);
        at = nul + 1;
    }
    return {parts[0], parts[1], parts[2], input.sliced(at)};
}

// Section and key names that occur in a file, a few of each, to look up before and after a write.
void Names(QByteArrayView content, QList<QByteArrayView>& sections, QList<QByteArrayView>& keys) {
    qsizetype from = 0;
    while (from < content.size() && (sections.size() < 6 || keys.size() < 12)) {
        qsizetype lf = content.indexOf('\n', from);
        if (lf < 0) lf = content.size();
        const QByteArrayView line = Trim(content.sliced(from, lf - from));
        from = lf + 1;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close > 0 && sections.size() < 6) sections.append(line.sliced(1, close - 1));
        } else if (!line.startsWith(';') && line.contains('=') && keys.size() < 12) {
            keys.append(line.first(line.indexOf('=')));
        }
    }
}

// The bytes that differ between two texts lie inside one line of the first, before its LF.
bool ChangesOneLine(QByteArrayView before, QByteArrayView after) {
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < most && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < most - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    return !before.sliced(prefix, before.size() - prefix - suffix).contains('\n');
}

bool EveryLfAfterCr(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

void CheckFound(QByteArrayView content, const std::optional<QByteArray>& found) {
    if (!found) return;
    Check(found->size() <= content.size() && content.indexOf(*found) >= 0, "a value read is bytes of the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Request r = Split(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CheckFound(r.content, FindProfileValue(r.content, r.section, r.key));

    const QByteArray written = SetProfileValue(r.content, r.section, r.key, r.value);
    Check(ChangesOneLine(r.content, written), "a write keeps every byte outside the line it changes");
    if (!Writable(r.section, r.key, r.value)) return 0;

    const auto found = FindProfileValue(written, r.section, r.key);
    Check(found.has_value() && *found == ReadBack(r.value), "a read after a write gives the value written");
    if (r.value.isEmpty() || !IsBlank(r.value.front()))
        Check(SetProfileValue(written, r.section, r.key, r.value) == written, "writing the same value again changes nothing");
    if (!r.content.contains('\r') && r.content.contains('\n')) Check(!written.contains('\r'), "a file of LF lines keeps LF lines");
    if (EveryLfAfterCr(r.content)) Check(EveryLfAfterCr(written), "a file of CR LF lines keeps CR LF lines");

    QList<QByteArrayView> sections{r.section};
    QList<QByteArrayView> keys;
    Names(r.content, sections, keys);
    for (const QByteArrayView section : sections) {
        for (const QByteArrayView key : keys) {
            if (SameName(section, r.section) && SameName(key, r.key)) continue;
            const auto before = FindProfileValue(r.content, section, key);
            CheckFound(r.content, before);
            Check(FindProfileValue(written, section, key) == before, "a write leaves every other key's value alone");
        }
    }
    return 0;
}
