// What the pictures and sounds hold: the Patterns variants, the pitches of the notes and chords,
// rhythms that pair up by ear, and one loudness for every sound.
#include "tests/assets/asset_table.h"
#include "assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

using namespace assets_test;

namespace {

// --- Patterns -------------------------------------------------------------------------------

enum class Transform { FlipTopToBottom, HalfTurn, DiagonalMirror };

// One pair of Patterns pictures: the variant is the picture numbered one above Odd.
struct VariantCase {
    int Odd;
    Transform How;
    // Worded to follow the original's name in a message, as in "PIC218 = PIC217 flipped top to
    // bottom".
    const char* Says;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << "PIC" << c.Odd + 1 << " = PIC" << c.Odd << " " << c.Says; }

// Where the variant's pixel (x, y) comes from in the original.
QPoint Source(Transform how, int x, int y, int w, int h) {
    // Working back from the variant to the original gives every variant pixel exactly one source.
    // In a picture 32 pixels high, row 0 of a flipped variant comes from row 31. The diagonal
    // mirror swaps x and y, so it stays inside the original only when the picture is square.
    switch (how) {
    case Transform::FlipTopToBottom: return {x, h - 1 - y};
    case Transform::HalfTurn: return {w - 1 - x, h - 1 - y};
    case Transform::DiagonalMirror: return {y, x};
    }
    // Reached only by a value outside the enum; it gives every path a return value.
    return {x, y};
}

class PatternVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(PatternVariant, IsExactlyTheTransformedOriginal) {
    const VariantCase& c = GetParam();
    const QString odd = QStringLiteral("PIC%1").arg(c.Odd), even = QStringLiteral("PIC%1").arg(c.Odd + 1);
    // Both pictures are brought to one 32-bit format, so colours are compared and not palette
    // indexes or stored formats. Converting a null image gives a null image, so the checks for a
    // missing picture can wait until after this.
    const QImage a = LoadAssetPicture(odd).convertToFormat(QImage::Format_RGB32);
    const QImage b = LoadAssetPicture(even).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(a.isNull()) << "the Patterns picture " << odd.toStdString() << " is missing";
    ASSERT_FALSE(b.isNull()) << "the Patterns picture " << even.toStdString() << " is missing";
    ASSERT_EQ(a.size(), b.size());
    // Counts every differing pixel but remembers only the first, in row order. The count goes up
    // only when two pixels differ, because && skips the increment otherwise, and its old value of
    // 0 marks the first difference.
    int differing = 0;
    QPoint first;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != a.pixel(Source(c.How, x, y, a.width(), a.height())) && differing++ == 0) first = {x, y};
    EXPECT_EQ(differing, 0) << even.toStdString() << " should be " << odd.toStdString() << " " << c.Says << ", but "
                            << differing << " pixels differ, the first at (" << first.x() << ", " << first.y() << ")";
}

// Only the odd number is listed. The last argument names each case after its variant, so the entry
// for 217 runs as PIC218.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternVariant,
    ::testing::Values(VariantCase{217, Transform::FlipTopToBottom, "flipped top to bottom"},
                      VariantCase{221, Transform::FlipTopToBottom, "flipped top to bottom"},
                      VariantCase{225, Transform::HalfTurn, "turned half a turn"},
                      VariantCase{227, Transform::DiagonalMirror, "mirrored about its top-left to bottom-right diagonal"},
                      VariantCase{231, Transform::HalfTurn, "turned half a turn"},
                      VariantCase{233, Transform::HalfTurn, "turned half a turn"},
                      VariantCase{237, Transform::HalfTurn, "turned half a turn"},
                      VariantCase{239, Transform::DiagonalMirror, "mirrored about its top-left to bottom-right diagonal"}),
    [](const auto& info) { return "PIC" + std::to_string(info.param.Odd + 1); });

// --- Sound measurements ---------------------------------------------------------------------

constexpr double Rate = 11025.0;

// The samples of a sound, -1 to 1; empty when it is missing.
std::vector<double> Samples(int number) {
    // Skips the 44 bytes of a plain WAV header and takes all the rest as 8-bit unsigned samples,
    // where 128 is silence: 255 becomes 1, 128 becomes 0 and 1 becomes -1. The cast matters
    // because a char may be signed, and bytes above 127 would then read as negative. For a missing
    // sound the loop does not run.
    const QByteArray d = LoadAssetWave(QStringLiteral("WAV%1").arg(number));
    std::vector<double> s;
    for (int i = 44; i < d.size(); ++i) s.push_back((static_cast<uint8_t>(d[i]) - 128) / 127.0);
    return s;
}

// The samples through a Hann window, so that a tone's power stays near its own frequency.
std::vector<double> Windowed(std::vector<double> s) {
    // The weight rises from 0 at the first sample to 1 in the middle and falls back to 0 at the
    // last. Dividing by n - 1 needs at least two samples, and the tests ask for more than 2000
    // before they come here.
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (n - 1));
    return s;
}

// Power at one frequency over the whole windowed sound (Goertzel).
double Power(const std::vector<double>& windowed, double hz) {
    // One pass for one frequency, which need not fall on a whole number of cycles. a and b hold
    // the last two states of the recurrence, and the closing formula turns them into power. The
    // result is not divided by the length, so it is only fit for comparing frequencies within one
    // sound.
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / Rate);
    double a = 0, b = 0;
    for (const double x : windowed) {
        const double c = x + k * a - b;
        b = a;
        a = c;
    }
    return a * a + b * b - k * a * b;
}

// The strongest frequency between 60 Hz and 2 kHz, to a tenth of a hertz.
double DominantHz(const std::vector<double>& s) {
    // Steps through a range and keeps the frequency with the most power. The start value of -1
    // lies below any power, so the first step is always taken, and a tie keeps the lower
    // frequency.
    auto best = [&s](double from, double to, double step) {
        double at = from, most = -1;
        for (double f = from; f <= to; f += step) {
            const double p = Power(s, f);
            if (p > most) most = p, at = f;
        }
        return at;
    };
    // A coarse pass in whole hertz, then a fine one around its winner: about 1960 power sums
    // instead of some 19400. The coarse step does not jump over the peak, because a Hann window
    // spreads a tone over about 4/T Hz for a sound of T seconds, or 8 Hz for half a second.
    const double coarse = best(60, 2000, 1.0);
    return best(coarse - 1, coarse + 1, 0.1);
}

// Note 69 is the A at 440 Hz, and every 12 semitones double the frequency. Note 60 gives 440 *
// 2^(-9/12), about 261.63 Hz.
double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// --- Notes ----------------------------------------------------------------------------------

struct NoteCase {
    // The lower sound of the pair; the same note an octave up has the next number.
    int Number;
    const char* Note;
    // The pitch of the lower sound; the test doubles it for the upper one.
    double Hz;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << "WAV" << c.Number << " note " << c.Note; }

class Note : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Note, IsASteadyPlainToneAtItsPitchWithItsOctaveAbove) {
    const NoteCase& c = GetParam();
    // Carries the pitch measured in the first round into the second, so octave 1 has to come
    // before octave 2.
    double lowest = 0;
    for (const int octave : {1, 2}) {
        // octave serves both as the offset of the number and as the factor of the pitch. For the
        // note A the first round takes WAV1001 at 220 Hz and the second WAV1002 at 440 Hz.
        const int number = c.Number + octave - 1;
        const double hz = c.Hz * octave;
        const std::string says = "WAV" + std::to_string(number) + ", the note " + c.Note + (octave == 2 ? " an octave up" : "");
        SCOPED_TRACE(says);
        const std::vector<double> s = Samples(number);
        // Besides catching a missing sound, this keeps s.size() - 220 below from wrapping round
        // and leaves room for at least four frames.
        ASSERT_GT(s.size(), 2000u) << says << " is missing";
        const std::vector<double> w = Windowed(s);

        const double found = DominantHz(w);
        // Two percent is about a third of a semitone. For 220 Hz it allows 215.6 to 224.4 Hz, well
        // short of the next semitone at 233.1 Hz.
        EXPECT_NEAR(found, hz, hz * 0.02) << says << " should sound at " << hz << " Hz";
        if (octave == 1) lowest = found;
        else EXPECT_NEAR(found / lowest, 2.0, 0.02) << says << " is not an octave above the first sound";
        // A plain tone: no overtones a player could hear as another instrument.
        const double fundamental = Power(w, hz);
        EXPECT_LT(Power(w, 2 * hz) + Power(w, 3 * hz), fundamental * 0.01) << says << " is not a plain tone";

        // An even level, about 52 % of full scale (as loud as the rest of the catalogue), from just
        // after the fade-in to just before the fade-out.
        const size_t frame = 331, from = 220, to = s.size() - 220;
        // Measured on the plain samples s and not on w, since the window itself swells and fades
        // and would hide an even level.
        double low = 1e9, high = 0, peak = 0;
        // A frame of 331 samples lasts about 30 ms and holds nearly six cycles of the lowest tone,
        // 196 Hz, so its level hardly depends on where in a cycle it starts. A last, incomplete
        // frame is left out.
        for (size_t start = from; start + frame <= to; start += frame) {
            double sum = 0;
            for (size_t i = start; i < start + frame; ++i) sum += s[i] * s[i], peak = std::max(peak, std::abs(s[i]));
            const double rms = std::sqrt(sum / static_cast<double>(frame));
            low = std::min(low, rms), high = std::max(high, rms);
        }
        EXPECT_LT(high / low, 1.05) << says << " swells or fades while it sounds";
        EXPECT_GT(peak, 0.47) << says << " is too quiet";
        EXPECT_LT(peak, 0.57) << says << " is too loud";
    }
}

// Seven entries cover fourteen sounds, since each stands for its own number and the next.
INSTANTIATE_TEST_SUITE_P(Sounds, Note,
                         ::testing::Values(NoteCase{1001, "A", 220.00}, NoteCase{1003, "D", 293.66},
                                           NoteCase{1005, "F", 349.23}, NoteCase{1019, "B", 246.94},
                                           NoteCase{1021, "C", 261.63}, NoteCase{1023, "E", 329.63},
                                           NoteCase{1025, "G", 196.00}),
                         [](const auto& info) { return "WAV" + std::to_string(info.param.Number); });

// --- Chords ---------------------------------------------------------------------------------

struct ChordCase {
    int Number;
    const char* Says;
    std::vector<int> Notes;     // MIDI numbers: 60 is middle C
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << "WAV" << c.Number << " " << c.Says; }

class Chord : public ::testing::TestWithParam<ChordCase> {};

TEST_P(Chord, SoundsItsNotesAndNotTheirNeighbours) {
    const ChordCase& c = GetParam();
    const std::string says = "WAV" + std::to_string(c.Number) + ", " + c.Says;
    const std::vector<double> samples = Samples(c.Number);
    ASSERT_GT(samples.size(), 2000u) << says << " is missing";
    const std::vector<double> s = Windowed(samples);

    std::vector<double> powers;
    for (const int note : c.Notes) {
        const double p = Power(s, MidiHz(note));
        powers.push_back(p);
        for (const int neighbour : {note - 1, note + 1}) {
            // A neighbour that belongs to the chord is meant to be loud, so it is not compared. In
            // a chord with 64 and 65, neither would be tested against the other.
            if (std::find(c.Notes.begin(), c.Notes.end(), neighbour) != c.Notes.end()) continue;
            // A hundred times the power is 20 dB, or ten times the amplitude.
            EXPECT_GT(p, 100 * Power(s, MidiHz(neighbour)))
                << says << ": note " << note << " does not stand out from the semitone " << neighbour << " beside it";
        }
    }
    const auto [weakest, strongest] = std::minmax_element(powers.begin(), powers.end());
    // Twice the power is about 3 dB, or 1.4 times the amplitude. Both iterators are valid because
    // every chord listed has at least three notes.
    EXPECT_LT(*strongest, 2 * *weakest) << says << ": its notes do not sound equally loud";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, Chord,
    ::testing::Values(ChordCase{1007, "C major", {60, 64, 67}}, ChordCase{1008, "G major", {67, 71, 74}},
                      ChordCase{1009, "C minor", {60, 63, 67}}, ChordCase{1010, "G minor", {67, 70, 74}},
                      ChordCase{1027, "C major 6th", {60, 64, 67, 69}}, ChordCase{1028, "G major 6th", {67, 71, 74, 76}},
                      ChordCase{1029, "C minor 6th", {60, 63, 67, 69}}, ChordCase{1030, "G minor 6th", {67, 70, 74, 76}},
                      ChordCase{1031, "C major 7th", {60, 64, 67, 71}}, ChordCase{1032, "G major 7th", {67, 71, 74, 78}},
                      ChordCase{1033, "G minor 7th", {67, 70, 74, 77}}, ChordCase{1034, "C minor 7th", {60, 63, 67, 70}}),
    [](const auto& info) { return "WAV" + std::to_string(info.param.Number); });

// --- Rhythms --------------------------------------------------------------------------------

// How loud a sound is over 48 equal stretches of its length: the shape of its beat.
std::vector<double> BeatShape(const std::vector<double>& s) {
    // Takes the level of each 5 ms frame, 55 samples, and averages the frames into 48 bins. The
    // fixed number of bins lets sounds of slightly different length be compared point by point. At
    // least one full frame is needed, since the bins read from frames without checking that it is
    // empty.
    constexpr size_t Frame = 55, Bins = 48;
    std::vector<double> frames;
    for (size_t i = 0; i + Frame <= s.size(); i += Frame) {
        double sum = 0;
        for (size_t j = i; j < i + Frame; ++j) sum += s[j] * s[j];
        frames.push_back(std::sqrt(sum / Frame));
    }
    std::vector<double> shape;
    for (size_t b = 0; b < Bins; ++b) {
        // With fewer than 48 frames some bins would come out empty and divide by zero, so each
        // takes at least one frame. For 36 frames, bin 0 would run from 0 to 0 and is widened to
        // take frame 0, which bin 1 then uses too.
        const size_t from = b * frames.size() / Bins, to = std::max(from + 1, (b + 1) * frames.size() / Bins);
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += frames[i];
        shape.push_back(sum / static_cast<double>(to - from));
    }
    return shape;
}

// Gives 1 for the same shape and -1 for the opposite one. Taking off the means and dividing by the
// spread leaves overall loudness out of it. Both lists must be equally long, as two results of
// BeatShape are, and neither may be flat, which would divide zero by zero.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size());
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / static_cast<double>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
    return ab / std::sqrt(aa * bb);
}

// Two rhythms sound alike when they last about as long and their beats have the same shape.
double Likeness(const std::vector<double>& a, const std::vector<double>& b) {
    // Longer over shorter, so the order of the arguments does not matter. Sounds of 11025 and
    // 13230 samples give 1.2 and get -1, the lowest a correlation can be, without their beats
    // being compared.
    const double ratio = static_cast<double>(std::max(a.size(), b.size())) / static_cast<double>(std::min(a.size(), b.size()));
    return ratio > 1.15 ? -1.0 : Correlation(BeatShape(a), BeatShape(b));
}

TEST(Rhythms, EachSoundIsNearestToItsPartnerByEar) {
    std::vector<WaveCase> rhythms;
    for (const WaveCase& w : CatalogueWaves())
        if (w.Kind == SoundKind::Rhythm) rhythms.push_back(w);
    // Eighteen sounds make nine pairs. The even count also keeps the partner's index below inside
    // the list.
    ASSERT_EQ(rhythms.size(), 18u);
    std::vector<std::vector<double>> samples;
    for (const WaveCase& w : rhythms) {
        // Drops the three letters WAV and reads the rest as the number Samples expects.
        samples.push_back(Samples(w.Name.mid(3).toInt()));
        ASSERT_GT(samples.back().size(), 2000u) << w.Name.toStdString() << " (" << w.Says.toStdString() << ") is missing";
    }
    for (size_t i = 0; i < rhythms.size(); ++i) {
        // Flipping the lowest bit swaps 0 with 1, 2 with 3, and so on to 16 with 17, so the order
        // of the rhythms in the table matters.
        const size_t partner = i ^ 1u;    // the table lists each type's two sounds side by side
        const double pair = Likeness(samples[i], samples[partner]);
        const std::string says = rhythms[i].Name.toStdString() + " (" + rhythms[i].Says.toStdString() + ")";
        EXPECT_GT(pair, 0.9) << says << " does not sound like its partner " << rhythms[partner].Name.toStdString();
        for (size_t j = 0; j < rhythms.size(); ++j) {
            if (j == i || j == partner) continue;
            // The partner must win by a clear margin: if the pair scores 0.95, every other rhythm
            // has to stay below 0.90.
            EXPECT_GT(pair, Likeness(samples[i], samples[j]) + 0.05)
                << says << " sounds as much like " << rhythms[j].Name.toStdString() << " ("
                << rhythms[j].Says.toStdString() << ") as like its partner";
        }
    }
}

// --- Loudness -------------------------------------------------------------------------------

// One second-order filter section, run over the samples in place.
void Biquad(std::vector<double>& x, double b0, double b1, double b2, double a0, double a1, double a2) {
    // The last two inputs and outputs. They start at zero, as if silence came before the sound.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
        // Dividing by a0 here lets callers pass their coefficients as the formulas give them, but
        // a0 must not be zero.
        const double y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        // The older values move along before the newer ones replace them, and v is saved as an
        // input before the next line overwrites it with the output.
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        v = y;
    }
}

// How loud a sound is to the ear: its loudest 0.4 s (the whole sound when shorter) through the K
// curve of broadcast loudness meters (+4 dB above about 1.7 kHz, a cut below 38 Hz), in dB.
double Loudness(std::vector<double> s) {
    const double pi = std::numbers::pi;
    // The coefficients are worked out from the corner frequency and Rate, so they fit 11025
    // samples a second. This first section lifts the high sounds.
    double w = 2 * pi * 1681.974450955533 / Rate, c = std::cos(w);
    // a is the square root of the shelf's gain: 10^(4/40) is about 1.26, and its square, 1.58, is
    // +4 dB.
    const double a = std::pow(10.0, 3.99984385397 / 40), r = 2 * std::sqrt(a) * std::sin(w) / (2 * 0.7071752369554193);
    Biquad(s, a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - r),
           (a + 1) - (a - 1) * c + r, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r);
    // w and c are used again for the second section, the low cut, which runs over what the first
    // one left in s.
    w = 2 * pi * 38.13547087613982 / Rate, c = std::cos(w);
    const double alpha = std::sin(w) / (2 * 0.5003270373253953);
    Biquad(s, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    // The window is 4410 samples long and moves on by 110, about 10 ms. For a shorter sound the
    // width is the whole length and the loop below runs just once.
    const size_t width = std::min(s.size(), static_cast<size_t>(0.4 * Rate)), hop = 110;
    double most = 0;
    for (size_t start = 0; start + width <= s.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + width; ++i) sum += s[i] * s[i];
        most = std::max(most, sum / static_cast<double>(width));
    }
    // The floor of 1e-12 keeps silence from reaching log10(0) and gives -120 dB instead. The
    // factor is 10 because most is already a mean of squares. No reference level is added, so only
    // differences between sounds mean anything.
    return 10 * std::log10(std::max(most, 1e-12));
}

// A child who sets the volume for a letter name is not startled by the next note or drum beat.
TEST(Loudness, EverySoundIsAsLoudAsTheOthersWithPeaksBelowFullScale) {
    std::string quietest, loudest;
    double low = 1e9, high = -1e9;
    for (const WaveCase& w : CatalogueWaves()) {
        const std::string name = w.Name.toStdString() + " (" + w.Says.toStdString() + ")";
        const QByteArray d = LoadAssetWave(w.Name);
        // 2044 bytes are the 44 of the header and 2000 samples.
        ASSERT_GT(d.size(), 2044) << name << " is missing";
        std::vector<double> s;
        for (int i = 44; i < d.size(); ++i) {
            // The raw byte is needed to see the two end values, 0 and 255, so the samples are read
            // here and not through Samples.
            const int v = static_cast<uint8_t>(d[i]);
            EXPECT_TRUE(v > 0 && v < 255) << name << " reaches full scale at sample " << i - 44;
            s.push_back((v - 128) / 127.0);
        }
        const double level = Loudness(s);
        // Two separate ifs and not an else: the first sound has to set both ends of the range.
        if (level < low) low = level, quietest = name;
        if (level > high) high = level, loudest = name;
    }
    // Within 2 dB either side of one level.
    EXPECT_LE(high - low, 4.0) << loudest << " at " << high << " dB is much louder than " << quietest << " at " << low << " dB";
}

} // namespace
