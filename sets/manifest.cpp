#include "sets/manifest.h"

#include "sets/limits.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

namespace {

using namespace OwnSetLimits;

// Characters as a reader counts them: an accented letter or a family emoji is one.
int Characters(const QString& text) {
    // An "e" followed by a combining accent is two QChars but counts as one here. toNextBoundary()
    // returns -1 past the end, so empty text counts as 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

struct Measure {
    qsizetype CodePoints = 0;
    qsizetype Bytes = 0; // in UTF-8; a lone surrogate is written as the three bytes of U+FFFD
};

Measure MeasureOf(const QString& text) {
    Measure m;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ++m.CodePoints;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            m.Bytes += 4;
            ++i;
        } else {
            m.Bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return m;
}

// Why text is too long for limit, counted first in code points and bytes, which cost nothing, so
// that a letter under thousands of marks is never handed to the grapheme finder whole.
QString TooLong(const QString& text, const QString& what, const TextLimit& limit) {
    const Measure m = MeasureOf(text);
    if (m.CodePoints > limit.CodePoints)
        return QStringLiteral("%1 is longer than %2 characters: its letters and marks number %3, and at most %4 fit")
            .arg(what)
            .arg(limit.Characters)
            .arg(m.CodePoints)
            .arg(limit.CodePoints);
    if (m.Bytes > limit.Bytes)
        return QStringLiteral("%1 is longer than %2 characters: it takes %3 bytes, and at most %4 fit")
            .arg(what)
            .arg(limit.Characters)
            .arg(m.Bytes)
            .arg(limit.Bytes);
    if (Characters(text) > limit.Characters) return QStringLiteral("%1 is longer than %2 characters").arg(what).arg(limit.Characters);
    return {};
}

// The longest start of text within limit, cut between characters, in one pass over at most the
// limit's worth of text however long text is.
QString Fit(const QString& text, const TextLimit& limit) {
    const QString head = text.left(2 * limit.CodePoints);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    qsizetype end = 0;
    int characters = 0;
    Measure sum;
    for (qsizetype next; (next = finder.toNextBoundary()) > 0; end = next) {
        const Measure m = MeasureOf(head.sliced(end, next - end));
        sum.CodePoints += m.CodePoints;
        sum.Bytes += m.Bytes;
        if (++characters > limit.Characters || sum.CodePoints > limit.CodePoints || sum.Bytes > limit.Bytes) break;
    }
    return head.left(end);
}

// Covers tabs and line breaks as well, so no text that passes CheckText spans two lines that way.
bool HasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The deepest nesting of arrays and objects, read before the parser sees the bytes, so that a
// manifest nested a million deep costs nothing.
int Depth(const QByteArray& bytes) {
    // {"pairs":[{"cards":[{"word":"a"}]}]} reaches 5, the deepest a valid manifest goes. A sixth
    // open bracket ends the scan and returns 6, enough for ReadManifest to refuse.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > MaxManifestDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

QString CheckCard(const OwnCard& card, const QString& where) {
    if (card.Kind == OwnCardKind::Word) {
        if (QString e = CheckSetText(card.Text, where + QStringLiteral("'s word"), WordLimit, false); !e.isEmpty()) return e;
    } else if (!IsCardStem(card.Text)) {
        return QStringLiteral("%1 names its file \"%2\"; a file name is up to %3 lower-case letters, digits, '-' and '_'")
            .arg(where, card.Text)
            .arg(MaxStem);
    }
    return CheckSetText(card.Name, where + QStringLiteral("'s spoken name"), SpokenNameLimit, false);
}

// Each key the writers below put out must be listed here, or ReadManifest would refuse the game's
// own manifests. A new entry needs adding in both places.
const QSet<QString> SetKeys{"format", "version", "name", "icon", "pairs"};
const QSet<QString> PairKeys{"cards", "description"};
const QSet<QString> CardKeys{"picture", "word", "sound", "name"};

// An unknown entry is refused, not skipped, so a misspelt "descripton" is reported where it stands
// and its text is not silently lost.
QString UnknownKey(const QJsonObject& o, const QSet<QString>& known, const QString& where) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key())) return QStringLiteral("%1 has an unknown entry \"%2\"").arg(where, it.key());
    return {};
}

// A string entry, or the reason it is not one; absent gives def.
std::optional<QString> StringOf(const QJsonObject& o, const char* key, const QString& def, QString& error, const QString& where) {
    const QJsonValue v = o.value(QLatin1String(key));
    // Only a missing key takes the default. JSON null is a value, so "name": null is refused as
    // not being text. The error string is written only on failure.
    if (v.isUndefined()) return def;
    if (!v.isString()) {
        error = QStringLiteral("%1's \"%2\" is not text").arg(where, QLatin1String(key));
        return std::nullopt;
    }
    return v.toString();
}

// Takes the kind from whichever of the three keys is present, fills in a spoken name if none is
// given, then leaves the rules on the texts to CheckCard.
std::optional<OwnCard> ReadCard(const QJsonValue& value, const QString& where, QString& error) {
    if (!value.isObject()) {
        error = QStringLiteral("%1 is not a card").arg(where);
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    if (error = UnknownKey(o, CardKeys, where); !error.isEmpty()) return std::nullopt;
    static constexpr std::pair<const char*, OwnCardKind> Kinds[]{
        {"picture", OwnCardKind::Picture}, {"word", OwnCardKind::Word}, {"sound", OwnCardKind::Sound}};
    OwnCard card;
    int kinds = 0;
    for (const auto& [key, kind] : Kinds) {
        if (!o.contains(QLatin1String(key))) continue;
        // Counting goes on after the first match so that a card with both "picture" and "word"
        // ends at 2 and is refused below; a card with neither ends at 0.
        ++kinds;
        card.Kind = kind;
        const auto text = StringOf(o, key, {}, error, where);
        if (!text) return std::nullopt;
        card.Text = *text;
    }
    if (kinds != 1) {
        error = QStringLiteral("%1 must be exactly one of a picture, a word or a sound").arg(where);
        return std::nullopt;
    }
    // The default when "name" is absent: a word is spoken as written, and a file stem such as
    // red_fox becomes "red fox". An explicit empty name does not fall back to it, and CheckCard
    // refuses it.
    const QString spoken = card.Kind == OwnCardKind::Word ? card.Text : CleanCardName(card.Text);
    const auto name = StringOf(o, "name", spoken, error, where);
    if (!name) return std::nullopt;
    card.Name = *name;
    if (error = CheckCard(card, where); !error.isEmpty()) return std::nullopt;
    return card;
}

std::optional<OwnPair> ReadPair(const QJsonValue& value, const QString& where, QString& error) {
    if (!value.isObject()) {
        error = QStringLiteral("%1 is not a pair").arg(where);
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    if (error = UnknownKey(o, PairKeys, where); !error.isEmpty()) return std::nullopt;
    const QJsonValue cards = o.value(QLatin1String("cards"));
    if (!cards.isArray() || cards.toArray().isEmpty() || cards.toArray().size() > 2) {
        error = QStringLiteral("%1 must hold one card or two cards").arg(where);
        return std::nullopt;
    }
    OwnPair pair;
    const QJsonArray list = cards.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto card = ReadCard(list[i], QStringLiteral("%1, card %2").arg(where).arg(i + 1), error);
        if (!card) return std::nullopt;
        pair.Cards.push_back(*card);
    }
    const auto description = StringOf(o, "description", {}, error, where);
    if (!description) return std::nullopt;
    pair.Description = *description;
    if (error = CheckSetText(pair.Description, where + QStringLiteral("'s description"), DescriptionLimit, true); !error.isEmpty())
        return std::nullopt;
    return pair;
}

QJsonObject WriteCard(const OwnCard& card) {
    static constexpr const char* Keys[]{"picture", "word", "sound"};
    QJsonObject o;
    // Keys is indexed by the kind's numeric value, so its order must stay that of OwnCardKind;
    // otherwise a card would be saved as another kind.
    o.insert(QLatin1String(Keys[static_cast<int>(card.Kind)]), card.Text);
    o.insert(QLatin1String("name"), card.Name);
    return o;
}

} // namespace

QString CheckSetText(const QString& text, const QString& what, const TextLimit& limit, bool mayBeEmpty) {
    if (QString why = TooLong(text, what, limit); !why.isEmpty()) return why;
    if (!mayBeEmpty && text.trimmed().isEmpty()) return QStringLiteral("%1 is empty").arg(what);
    if (text != text.trimmed() && !text.isEmpty()) return QStringLiteral("%1 starts or ends with a space").arg(what);
    if (HasControl(text)) return QStringLiteral("%1 holds a control character").arg(what);
    return {};
}

bool FitsTextLimit(const QString& text, const TextLimit& limit) {
    const Measure m = MeasureOf(text);
    return m.CodePoints <= limit.CodePoints && m.Bytes <= limit.Bytes && Characters(text) <= limit.Characters;
}

bool IsCardStem(const QString& text) {
    // The first character uses one of the MaxStem places, so the repeat allows 31 more. A stem
    // cannot begin with '-' or '_', and with neither '.' nor '/' allowed it cannot name another
    // folder.
    static const QRegularExpression stem(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,%1}$").arg(MaxStem - 1));
    return stem.match(text).hasMatch();
}

QString CleanCardName(const QString& fileName) {
    QString base = QFileInfo(fileName).completeBaseName();
    if (base.isEmpty()) base = fileName;
    static const QRegularExpression separators(QStringLiteral("[_\\-.\\s]+"));
    base.replace(separators, QStringLiteral(" "));
    base.remove(QRegularExpression(QStringLiteral("\\p{Cc}")));
    base = base.trimmed();
    base = Fit(base, SpokenNameLimit).trimmed();
    return base.isEmpty() ? QStringLiteral("card") : base;
}

QString CheckOwnSet(const OwnSet& set) {
    if (QString e = CheckSetText(set.Name, QStringLiteral("The set's name"), SetNameLimit, false); !e.isEmpty()) return e;
    if (!set.Icon.isEmpty() && !IsCardStem(set.Icon))
        return QStringLiteral("The set's icon names its file \"%1\", which is not a card file name").arg(set.Icon);
    const int pairs = static_cast<int>(set.Pairs.size());
    if (pairs < MinPairs || pairs > MaxPairs)
        return QStringLiteral("The set holds %1 pairs; a set holds %2 to %3").arg(pairs).arg(MinPairs).arg(MaxPairs);
    for (int p = 0; p < pairs; ++p) {
        const OwnPair& pair = set.Pairs[static_cast<size_t>(p)];
        const QString where = QStringLiteral("Pair %1").arg(p + 1);
        if (pair.Cards.empty() || pair.Cards.size() > 2) return where + QStringLiteral(" must hold one card or two cards");
        for (size_t c = 0; c < pair.Cards.size(); ++c)
            if (QString e = CheckCard(pair.Cards[c], QStringLiteral("%1, card %2").arg(where).arg(c + 1)); !e.isEmpty()) return e;
        if (QString e = CheckSetText(pair.Description, where + QStringLiteral("'s description"), DescriptionLimit, true); !e.isEmpty())
            return e;
    }
    return {};
}

ManifestRead ReadManifest(const QByteArray& bytes) {
    auto refuse = [](const QString& why) { return ManifestRead{std::nullopt, why}; };
    // Size and depth are tested on the raw bytes and so must stay ahead of fromJson, which builds
    // the whole document in memory.
    if (bytes.size() > MaxManifestBytes) return refuse(QStringLiteral("The manifest is larger than %1 KB").arg(MaxManifestBytes / 1024));
    if (Depth(bytes) > MaxManifestDepth) return refuse(QStringLiteral("The manifest is nested deeper than a set's pairs and cards"));
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("The manifest is not readable JSON (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset));
    if (!doc.isObject()) return refuse(QStringLiteral("The manifest does not describe a set"));
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != QLatin1String("twindle-set"))
        return refuse(QStringLiteral("The manifest does not say \"format\": \"twindle-set\""));
    const QJsonValue version = o.value(QLatin1String("version"));
    // toInt() gives 0 for a number that is not whole, so 1.5 differs from its int and is refused,
    // while 1.0 passes. The text "1" is not a number and is refused too.
    if (!version.isDouble() || version.toDouble() != static_cast<double>(version.toInt()) || version.toInt() < 1)
        return refuse(QStringLiteral("The manifest has no version number"));
    // Tested before the unknown-entry check, so a newer manifest with entries this version lacks
    // is reported as newer, not as faulty.
    if (version.toInt() > OwnManifestVersion)
        return refuse(QStringLiteral("The set was made by a newer Twindle (manifest version %1; this one reads %2)")
                          .arg(version.toInt())
                          .arg(OwnManifestVersion));
    QString error = UnknownKey(o, SetKeys, QStringLiteral("The set"));
    if (!error.isEmpty()) return refuse(error);

    OwnSet set;
    // A missing name comes back as empty text and is refused later by CheckOwnSet; a missing icon
    // simply means none.
    const auto name = StringOf(o, "name", {}, error, QStringLiteral("The set"));
    const auto icon = StringOf(o, "icon", {}, error, QStringLiteral("The set"));
    if (!name || !icon) return refuse(error);
    set.Name = *name;
    set.Icon = *icon;
    const QJsonValue pairs = o.value(QLatin1String("pairs"));
    if (!pairs.isArray()) return refuse(QStringLiteral("The manifest has no list of pairs"));
    const QJsonArray list = pairs.toArray();
    // The count is tested before any pair is read, so the loop runs at most MaxPairs times.
    if (list.size() < MinPairs || list.size() > MaxPairs)
        return refuse(QStringLiteral("The set holds %1 pairs; a set holds %2 to %3").arg(list.size()).arg(MinPairs).arg(MaxPairs));
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto pair = ReadPair(list[i], QStringLiteral("Pair %1").arg(i + 1), error);
        if (!pair) return refuse(error);
        set.Pairs.push_back(*pair);
    }
    // Not just a repeat of the checks made while reading: the set's name length and the icon's
    // stem are tested here alone.
    if (error = CheckOwnSet(set); !error.isEmpty()) return refuse(error);
    return {std::move(set), {}};
}

// Leaves out an empty icon or description; ReadManifest reads the missing entry back as empty, so
// the set returns unchanged. It applies no rules itself: a set that fails CheckOwnSet is written
// all the same, and ReadManifest then refuses it.
QByteArray WriteManifest(const OwnSet& set) {
    QJsonObject o;
    o.insert(QLatin1String("format"), QStringLiteral("twindle-set"));
    o.insert(QLatin1String("version"), OwnManifestVersion);
    o.insert(QLatin1String("name"), set.Name);
    if (!set.Icon.isEmpty()) o.insert(QLatin1String("icon"), set.Icon);
    QJsonArray pairs;
    for (const OwnPair& pair : set.Pairs) {
        QJsonObject p;
        QJsonArray cards;
        for (const OwnCard& card : pair.Cards) cards.append(WriteCard(card));
        p.insert(QLatin1String("cards"), cards);
        if (!pair.Description.isEmpty()) p.insert(QLatin1String("description"), pair.Description);
        pairs.append(p);
    }
    o.insert(QLatin1String("pairs"), pairs);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}
