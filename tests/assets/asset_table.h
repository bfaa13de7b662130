/*
 * Builds in-memory tables of expected properties: name, size and colour count for each bitmap, and
 * name, kind, length and wording for each sound. Two functions return bitmap rows and one returns
 * wave rows, most of them generated from number ranges or short local arrays, so a row's position
 * there fixes its file name. The functions share no mutable state and need no call order. Each
 * call builds a new vector, so a loop must take both its iterators from one result. The palette
 * arrays stand apart from the row builders, as plain constants.
 */
#pragma once

// What the game expects of every built-in file, written out independently of the generator.

#include <QString>
#include <QStringList>

#include <array>
#include <ostream>
#include <vector>

namespace assets_test {

struct BitmapCase {
    QString Name;       // upper case, as stored
    int Width;
    int Height;
    // The 27 is the ten entries of StaticLow, the seven of Own27 and the ten of StaticHigh: 10 + 7
    // + 10.
    int Colours;        // 160 or 27
};

enum class SoundKind { Spoken, Note, Chord, Rhythm };

struct WaveCase {
    QString Name;
    SoundKind Kind;
    double Seconds;     // the tile's length; spoken sounds may run a little longer
    QString Says;       // what the player hears, for messages
};

// The 20 static colours of the 256-colour system palette, and the seven shared ones between them.
inline constexpr std::array<std::array<int, 3>, 10> StaticLow{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
}};
inline constexpr std::array<std::array<int, 3>, 10> StaticHigh{{
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
    {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};
inline constexpr std::array<std::array<int, 3>, 7> Own27{{
    {255, 128, 0}, {255, 160, 200}, {128, 64, 0}, {255, 200, 0}, {255, 255, 192}, {210, 180, 140}, {64, 64, 64},
}};

// Decides by name alone, and the comparison is case-sensitive. A name with neither prefix, such as
// INPLAY or SOUND, gives false and so counts as a 27-colour bitmap.
inline bool Uses160Colours(const QString& name) {
    if (name.startsWith(QLatin1String("FUNPEAR"))) return true;
    if (!name.startsWith(QLatin1String("PIC"))) return false;
    // Dropping the three letters leaves the number. toInt gives 0 for text that is not a number,
    // which lies outside every range below, as does anything above 55: PIC101 becomes 101 and
    // gives false.
    const int n = name.mid(3).toInt();
    return (n >= 1 && n <= 11) || (n >= 13 && n <= 25) || (n >= 27 && n <= 34) || n == 39 || n == 41 || n == 43 ||
           n == 44 || (n >= 46 && n <= 49) || n == 52 || n == 53 || n == 55;
}

// Yields 149 rows: 57 + 26 + 40 + 20 numbered pictures, then INPLAY, SOUND and four FUNPEAR
// pictures.
inline std::vector<BitmapCase> CatalogueBitmaps() {
    std::vector<BitmapCase> rows;
    auto add = [&rows](const QString& name) {
        // 72 x 72 unless the name is one of the exceptions: PIC30 becomes 65 x 72, with only the
        // width changed, while SOUND becomes 61 x 61.
        int w = 72, h = 72;
        if (name == QLatin1String("PIC30") || name == QLatin1String("PIC42") || name == QLatin1String("PIC44")) w = 65;
        if (name == QLatin1String("SOUND")) w = h = 61;
        rows.push_back({name, w, h, Uses160Colours(name) ? 160 : 27});
    };
    // Both ends are included, so range(101, 126) adds 26 rows.
    auto range = [&add](int from, int to) {
        for (int n = from; n <= to; ++n) add(QStringLiteral("PIC%1").arg(n));
    };
    range(1, 57);
    range(101, 126);
    range(201, 240);
    range(301, 320);
    add(QStringLiteral("INPLAY"));
    add(QStringLiteral("SOUND"));
    for (int n = 1; n <= 4; ++n) add(QStringLiteral("FUNPEAR%1").arg(n));
    return rows;
}

// The window's own pictures (those equal to catalogue bitmaps are not among them).
inline std::vector<BitmapCase> WindowBitmaps() {
    // Colour counts are given outright here because Uses160Colours knows only the catalogue's
    // prefixes: it would return false for frmHelpImage1, which has 160.
    std::vector<BitmapCase> rows;
    for (const char* name : {"imgSound0", "imgSound1", "imgStrategy0", "imgStrategy1", "imgPreview7", "imgChosen",
                             "imgLevel0", "imgLevel1"})
        rows.push_back({QString::fromLatin1(name), 72, 72, 27});
    rows.push_back({QStringLiteral("frmHelpImage1"), 61, 61, 160});
    return rows;
}

// Yields 114 rows: 26 words, 26 letters, 8 shapes, 10 numbers and 22 types with two sounds each.
inline std::vector<WaveCase> CatalogueWaves() {
    std::vector<WaveCase> rows;
    const std::array<std::pair<int, const char*>, 26> words{{
        {3, "tree"}, {8, "ice cream"}, {10, "rainbow"}, {11, "apple"}, {12, "bananas"}, {13, "house"},
        {16, "wagon"}, {25, "earth"}, {30, "peas"}, {41, "violin"}, {42, "drum"}, {43, "cat"}, {44, "fish"},
        {45, "glasses"}, {46, "jam"}, {47, "mop"}, {48, "orange"}, {49, "queen"}, {50, "saw"}, {51, "umbrella"},
        {52, "x-ray"}, {53, "yarn"}, {54, "zebra"}, {55, "kite"}, {56, "nine"}, {57, "lamp"},
    }};
    // Runs parallel to words by index, so an entry added, removed or moved in one must be matched
    // in the other: index 20 is WAV52, "x-ray", at 0.81 seconds. Leaving a value out still
    // compiles, because std::array fills the tail with 0.0 and the later words take their
    // neighbours' lengths.
    const std::array<double, 26> wordSeconds{0.42, 0.76, 0.87, 0.52, 0.65, 0.71, 0.62, 0.62, 0.69,
                                             0.84, 0.48, 0.48, 0.55, 0.90, 0.60, 0.47, 0.69, 0.69,
                                             0.62, 0.73, 0.81, 0.69, 0.65, 0.54, 0.56, 0.74};
    for (size_t i = 0; i < words.size(); ++i)
        rows.push_back({QStringLiteral("WAV%1").arg(words[i].first), SoundKind::Spoken, wordSeconds[i],
                        QString::fromLatin1(words[i].second)});

    const std::array<double, 26> letterSeconds{0.45, 0.43, 0.60, 0.37, 0.53, 0.39, 0.50, 0.50, 0.46,
                                               0.46, 0.44, 0.45, 0.54, 0.37, 0.44, 0.40, 0.50, 0.54,
                                               0.64, 0.44, 0.41, 0.39, 0.66, 0.61, 0.59, 0.55};
    // The index gives both number and letter: 0 is WAV101, "the letter A", and 25 is WAV126, "the
    // letter Z".
    for (int i = 0; i < 26; ++i)
        rows.push_back({QStringLiteral("WAV%1").arg(101 + i), SoundKind::Spoken, letterSeconds[static_cast<size_t>(i)],
                        QStringLiteral("the letter %1").arg(QChar(u'A' + i))});

    const std::array<std::pair<const char*, double>, 8> shapes{{
        {"square", 0.77}, {"circle", 0.69}, {"triangle", 0.74}, {"star", 0.67},
        {"rectangle", 0.81}, {"oval", 0.59}, {"spheres", 0.84}, {"cylinders", 0.84},
    }};
    // Steps by two, so only odd numbers get a row: WAV201 for "square" up to WAV215 for
    // "cylinders".
    for (size_t i = 0; i < shapes.size(); ++i)
        rows.push_back({QStringLiteral("WAV%1").arg(201 + 2 * i), SoundKind::Spoken, shapes[i].second,
                        QString::fromLatin1(shapes[i].first)});

    const std::array<std::pair<const char*, double>, 10> numbers{{
        {"one", 0.51}, {"two", 0.39}, {"three", 0.58}, {"four", 0.58}, {"five", 0.68},
        {"six", 0.67}, {"seven", 0.69}, {"eight", 0.58}, {"nine", 0.70}, {"ten", 0.52},
    }};
    // Odd numbers again, WAV301 to WAV319. The "nine" here is WAV317 at 0.70 seconds, a separate
    // row from the word "nine", WAV56 at 0.56.
    for (size_t i = 0; i < numbers.size(); ++i)
        rows.push_back({QStringLiteral("WAV%1").arg(301 + 2 * i), SoundKind::Spoken, numbers[i].second,
                        QString::fromLatin1(numbers[i].first)});

    struct Type {
        // The odd number of the pair; the second sound takes the next one up.
        int Number;
        SoundKind Kind;
        const char* Says;
        // Lengths of the first and second sound, kept apart because some pairs differ: WAV1015
        // lasts 0.48 seconds and WAV1016 lasts 0.44.
        double Odd, Even;
    };
    const std::array<Type, 22> types{{
        {1001, SoundKind::Note, "note A", 0.75, 0.75},
        {1003, SoundKind::Note, "note D", 0.75, 0.75},
        {1005, SoundKind::Note, "note F", 0.75, 0.75},
        {1007, SoundKind::Chord, "major chord", 0.75, 0.75},
        {1009, SoundKind::Chord, "minor chord", 0.75, 0.75},
        {1011, SoundKind::Rhythm, "2/4 rhythm", 0.85, 0.85},
        {1013, SoundKind::Rhythm, "3/4 rhythm", 1.30, 1.30},
        {1015, SoundKind::Rhythm, "rock rhythm snippet", 0.48, 0.44},
        {1017, SoundKind::Rhythm, "samba rhythm snippet", 0.54, 0.54},
        {1019, SoundKind::Note, "note B", 0.75, 0.75},
        {1021, SoundKind::Note, "note C", 0.75, 0.75},
        {1023, SoundKind::Note, "note E", 0.75, 0.75},
        {1025, SoundKind::Note, "note G", 0.75, 0.75},
        {1027, SoundKind::Chord, "major 6th chord", 0.75, 0.75},
        {1029, SoundKind::Chord, "minor 6th chord", 0.75, 0.75},
        {1031, SoundKind::Chord, "major 7th chord", 0.75, 0.75},
        {1033, SoundKind::Chord, "minor 7th chord", 0.75, 0.75},
        {1035, SoundKind::Rhythm, "4/4 rhythm", 0.94, 0.94},
        {1037, SoundKind::Rhythm, "6/8 rhythm", 1.26, 1.30},
        {1039, SoundKind::Rhythm, "disco rhythm snippet", 0.48, 0.47},
        {1041, SoundKind::Rhythm, "3/4 rhythm snippet", 0.75, 0.75},
        {1043, SoundKind::Rhythm, "bossa nova rhythm snippet", 0.46, 0.46},
    }};
    for (const Type& t : types) {
        const QString says = QString::fromLatin1(t.Says);
        rows.push_back({QStringLiteral("WAV%1").arg(t.Number), t.Kind, t.Odd, says + QStringLiteral(" (first sound)")});
        rows.push_back({QStringLiteral("WAV%1").arg(t.Number + 1), t.Kind, t.Even, says + QStringLiteral(" (second sound)")});
    }
    return rows;
}

// GoogleTest finds these printers by argument-dependent lookup, so they must stay in the namespace
// of the types they print; otherwise a failing case would not be shown by its name.
inline void PrintTo(const BitmapCase& b, std::ostream* os) { *os << b.Name.toStdString(); }
inline void PrintTo(const WaveCase& w, std::ostream* os) { *os << w.Name.toStdString() << " (" << w.Says.toStdString() << ")"; }

} // namespace assets_test
