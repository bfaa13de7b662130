#include "services/profile.h"

namespace {

struct Line {
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // end of its text, before CR LF or LF
    qsizetype next = 0;  // first byte of the following line
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArrayView name;
    qsizetype valueBegin = 0; // Key only: where the value starts, after '=' and its blanks
    QByteArrayView value;     // Key only: the value without its surrounding blanks
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Some editors start a UTF-8 file with a byte-order mark: it belongs to no line, and stays where it is.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

qsizetype FirstLine(QByteArrayView content) { return content.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0; }

QByteArrayView Trimmed(QByteArrayView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    return text.sliced(from, to - from);
}

// Upper and lower case of ASCII and of the Latin-1 letters.
unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<unsigned char>(u + 32);
    return u;
}

bool SameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

bool NextLine(QByteArrayView content, qsizetype from, Line& line) {
    if (from >= content.size()) return false;
    const qsizetype lf = content.indexOf('\n', from);
    line.begin = from;
    line.next = lf < 0 ? content.size() : lf + 1;
    line.end = lf < 0 ? content.size() : lf;
    if (line.end > line.begin && content[line.end - 1] == '\r') --line.end;
    return true;
}

ParsedLine Parse(QByteArrayView content, const Line& line) {
    ParsedLine parsed;
    const QByteArrayView text = content.sliced(line.begin, line.end - line.begin);
    const QByteArrayView trimmed = Trimmed(text);
    if (trimmed.isEmpty() || trimmed[0] == ';') return parsed;
    if (trimmed[0] == '[') {
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0) return parsed;
        parsed.kind = LineKind::Section;
        parsed.name = Trimmed(trimmed.sliced(1, close - 1));
        return parsed;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = Trimmed(text.first(equals));
    qsizetype valueBegin = equals + 1;
    while (valueBegin < text.size() && IsBlank(text[valueBegin])) ++valueBegin;
    parsed.valueBegin = line.begin + valueBegin;
    parsed.value = Trimmed(text.sliced(valueBegin));
    return parsed;
}

QByteArrayView Unquoted(QByteArrayView value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The line ending of the file's first line, CR LF for a file without any.
QByteArrayView LineEnding(QByteArrayView content) {
    const qsizetype lf = content.indexOf('\n');
    if (lf > 0 && content[lf - 1] == '\r') return "\r\n";
    if (lf >= 0) return "\n";
    return "\r\n";
}

// What ends the text before a new line is added after it: nothing after a complete line, the
// missing LF after a lone CR, the file's line ending otherwise.
QByteArrayView BreakBefore(QByteArrayView text, QByteArrayView eol) {
    if (text.size() == FirstLine(text) || text.back() == '\n') return {};
    if (text.back() == '\r') return "\n";
    return eol;
}

} // namespace

std::optional<QByteArray> FindProfileValue(QByteArrayView content, QByteArrayView section, QByteArrayView key) {
    const QByteArrayView wantedSection = Trimmed(section);
    const QByteArrayView wantedKey = Trimmed(key);
    bool inSection = false;
    Line line;
    for (qsizetype from = FirstLine(content); NextLine(content, from, line); from = line.next) {
        const ParsedLine parsed = Parse(content, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection) return std::nullopt;
            inSection = SameName(parsed.name, wantedSection);
        } else if (inSection && parsed.kind == LineKind::Key && SameName(parsed.name, wantedKey)) {
            return Unquoted(parsed.value).toByteArray();
        }
    }
    return std::nullopt;
}

QByteArray SetProfileValue(QByteArrayView content, QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    const QByteArrayView wantedSection = Trimmed(section);
    const QByteArrayView wantedKey = Trimmed(key);
    const QByteArrayView eol = LineEnding(content);

    bool inSection = false;
    bool sectionSeen = false;
    Line anchor; // the section's line, then its last key line
    Line line;
    for (qsizetype from = FirstLine(content); NextLine(content, from, line); from = line.next) {
        const ParsedLine parsed = Parse(content, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection) break;
            inSection = SameName(parsed.name, wantedSection);
            if (inSection) {
                sectionSeen = true;
                anchor = line;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            if (SameName(parsed.name, wantedKey)) {
                QByteArray result;
                result.reserve(content.size() + value.size());
                result.append(content.first(parsed.valueBegin));
                result.append(value);
                result.append(content.sliced(line.end));
                return result;
            }
            anchor = line;
        }
    }

    QByteArray result;
    result.reserve(content.size() + wantedSection.size() + wantedKey.size() + value.size() + 8);
    if (sectionSeen) {
        result.append(content.first(anchor.next));
        result.append(BreakBefore(content.first(anchor.next), eol));
        result.append(wantedKey).append('=').append(value).append(eol);
        result.append(content.sliced(anchor.next));
        return result;
    }
    result.append(content);
    result.append(BreakBefore(content, eol));
    result.append('[').append(wantedSection).append(']').append(eol);
    result.append(wantedKey).append('=').append(value).append(eol);
    return result;
}

QByteArray RemoveProfileKey(QByteArrayView content, QByteArrayView section, QByteArrayView key) {
    const QByteArrayView wantedSection = Trimmed(section);
    const QByteArrayView wantedKey = Trimmed(key);
    QByteArray result;
    qsizetype kept = 0; // the bytes before it are in result already
    bool inSection = false;
    Line line;
    for (qsizetype from = FirstLine(content); NextLine(content, from, line); from = line.next) {
        const ParsedLine parsed = Parse(content, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection) break;
            inSection = SameName(parsed.name, wantedSection);
        } else if (inSection && parsed.kind == LineKind::Key && SameName(parsed.name, wantedKey)) {
            result.append(content.sliced(kept, line.begin - kept));
            kept = line.next;
        }
    }
    if (kept == 0) return content.toByteArray();
    result.append(content.sliced(kept));
    return result;
}
