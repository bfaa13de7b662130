#include "model/tiles.h"

#include "model/rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

enum class OddValues { Never, Always, WhenStrategy2 };      // when drawn even values are lowered by 1
enum class TypeTest { UnlessStrategy1, WhenStrategy2 };     // which codes deal the Type-Match partner
enum class Face { Picture, Sound };                         // pic v, or the "Sound" picture for every tile
enum class FirstSound { None, Value, OddAtLevel1 };         // sound of the first tile (and of a Direct mate)
enum class Partner { NextNumber, Letter };                  // the Type-Match mate: v + 1, or the letter partner
enum class PartnerSound { SameAsFirst, OwnPicture };        // a picture mate's sound

// Letter number (1 is A) to the picture of a thing whose name begins with that letter.
constexpr std::array<int32_t, 26> LetterPartner{11, 12, 43, 42, 25, 44, 45, 13, 8,  46, 55, 57, 47,
                                                56, 48, 30, 49, 10, 50, 3,  51, 41, 16, 52, 53, 54};

// The whole part of count * r, plus 1, kept within 1..count even if the source misbehaves
// (gives 1.0 or more, a negative number or NaN).
int32_t ScaledPick(int32_t count, double r) {
    const double x = static_cast<double>(count) * r;
    if (!(x >= 0.0)) return 1;
    if (x >= static_cast<double>(count)) return count;
    return std::clamp(static_cast<int32_t>(x) + 1, int32_t{1}, count);
}

// What an image set gives the shared deal.
struct SetRule {
    std::array<int32_t, 3> Range; // by the level's range column: level 1, level 2, any other level
    OddValues Odd;
    int32_t Offset;
    TypeTest Type;
    Face TileFace;
    FirstSound Sound;
    Partner Mate;
    PartnerSound MateSound;
};

// In the order of the image-set codes, Alphabet (1) first.
constexpr std::array<SetRule, 5> SetRules{{
    // Alphabet: a letter, in Type Match with a thing whose name begins with it.
    {{26, 26, 26}, OddValues::Never, 100, TypeTest::UnlessStrategy1, Face::Picture, FirstSound::Value,
     Partner::Letter, PartnerSound::OwnPicture},
    // Math: a numeral, in Type Match with that many squares, both saying the number.
    {{20, 20, 20}, OddValues::Always, 300, TypeTest::UnlessStrategy1, Face::Picture, FirstSound::Value,
     Partner::NextNumber, PartnerSound::SameAsFirst},
    // Patterns: sound only at level 1, the odd one of a neighbouring pair.
    {{16, 30, 40}, OddValues::WhenStrategy2, 200, TypeTest::WhenStrategy2, Face::Picture, FirstSound::OddAtLevel1,
     Partner::NextNumber, PartnerSound::SameAsFirst},
    // Pictures: everyday things, two of each kind, silent.
    {{16, 30, 44}, OddValues::WhenStrategy2, 0, TypeTest::UnlessStrategy1, Face::Picture, FirstSound::None,
     Partner::NextNumber, PartnerSound::SameAsFirst},
    // Sounds: every tile looks alike; pairs are told apart by ear.
    {{18, 30, 44}, OddValues::WhenStrategy2, 1000, TypeTest::WhenStrategy2, Face::Sound, FirstSound::Value,
     Partner::NextNumber, PartnerSound::SameAsFirst},
}};

const SetRule& SetRuleOf(ImageSet set) { return SetRules[static_cast<size_t>(Code(set) - 1)]; }

Tile PictureTile(int32_t picture, int32_t key, int32_t sound = 0) {
    Tile t;
    t.PictureName = QStringLiteral("pic") + QString::number(picture);
    t.MatchKey = key;
    if (sound > 0) t.SoundName = QStringLiteral("wav") + QString::number(sound);
    return t;
}

Tile SoundTile(int32_t key, int32_t sound) {
    Tile t;
    t.PictureName = QStringLiteral("Sound");
    t.MatchKey = key;
    t.SoundName = QStringLiteral("wav") + QString::number(sound);
    return t;
}

// The two tiles of the pair drawn as number n of its image set's range.
std::pair<Tile, Tile> PairOf(const SetRule& rule, int32_t n, int16_t intLevel, bool typeMate) {
    const int32_t v = n + rule.Offset;
    if (rule.TileFace == Face::Sound) return {SoundTile(v, v), SoundTile(v, typeMate ? v + 1 : v)};
    int32_t s = 0;
    switch (rule.Sound) {
    case FirstSound::None: break;
    case FirstSound::Value: s = v; break;
    case FirstSound::OddAtLevel1: s = intLevel == GameLevel::One ? (v % 2 != 0 ? v : v - 1) : 0; break;
    }
    if (!typeMate) return {PictureTile(v, v, s), PictureTile(v, v, s)};
    const int32_t t = rule.Mate == Partner::Letter ? LetterPartner[static_cast<size_t>(n - 1)] : v + 1;
    return {PictureTile(v, v, s), PictureTile(t, v, rule.MateSound == PartnerSound::OwnPicture ? t : s)};
}

// Whether a deal of that strategy may draw number n of the range, and whether it deals Type-Match mates.
bool Drawable(const SetRule& rule, int32_t n, int16_t intStrategy) {
    const bool type = intStrategy == MatchStrategy::Type;
    const bool oddOnly = rule.Odd == OddValues::Always || (rule.Odd == OddValues::WhenStrategy2 && type);
    return !oddOnly || n % 2 != 0;
}
bool DealsMates(const SetRule& rule, int16_t intStrategy) {
    return rule.Type == TypeTest::UnlessStrategy1 ? intStrategy != MatchStrategy::Direct : intStrategy == MatchStrategy::Type;
}

} // namespace

struct Tiles::DealRule {
    const SetRule& Set;
};

void Tiles::Deal(const DealRule& dealRule, int16_t intLevel, int16_t intStrategy) {
    const SetRule& rule = dealRule.Set;
    colPool.clear();
    colDealt.clear();

    const LevelRow& level = LevelOf(intLevel);
    const int32_t pairs = level.Pairs;
    const int32_t range = rule.Range[static_cast<size_t>(level.RangeColumn)];
    const bool type = intStrategy == MatchStrategy::Type;
    const bool oddOnly = rule.Odd == OddValues::Always || (rule.Odd == OddValues::WhenStrategy2 && type);
    const bool typeMate = DealsMates(rule, intStrategy);

    rnd->Reseed();
    std::vector<int32_t> taken;
    taken.reserve(static_cast<size_t>(pairs));
    while (static_cast<int32_t>(taken.size()) < pairs) {
        int32_t n = ScaledPick(range, rnd->Next());
        if (oddOnly && n % 2 == 0) --n;
        if (std::find(taken.begin(), taken.end(), n) == taken.end()) taken.push_back(n);
    }

    for (const int32_t n : taken) {
        auto [first, mate] = PairOf(rule, n, intLevel, typeMate);
        colPool.push_back(std::move(first));
        colPool.push_back(std::move(mate));
    }

    rnd->Reseed();
    for (int32_t position = 1; position <= 2 * pairs; ++position) {
        const int32_t k = ScaledPick(static_cast<int32_t>(colPool.size()), rnd->Next());
        DealTile(k);
        colPool.erase(colPool.begin() + (k - 1));
    }
}

Tiles::Tiles() : rnd(MakeClockRandomSource()) {}
Tiles::Tiles(std::unique_ptr<RandomSource> r) : rnd(r ? std::move(r) : MakeClockRandomSource()) {}
Tiles::~Tiles() = default;

int16_t Tiles::Count(int16_t intLevel) const { return LevelOf(intLevel).Tiles; }

const Tile* Tiles::Item(int32_t TileIndex) const {
    return TileIndex >= 1 && TileIndex <= DealtCount() ? &colDealt[static_cast<size_t>(TileIndex - 1)] : nullptr;
}

void Tiles::InitAlphabet(int16_t intLevel, int16_t intStrategy) {
    Deal(DealRule{SetRuleOf(ImageSet::Alphabet)}, intLevel, intStrategy);
}
void Tiles::InitMath(int16_t intLevel, int16_t intStrategy) {
    Deal(DealRule{SetRuleOf(ImageSet::Math)}, intLevel, intStrategy);
}
void Tiles::InitPatterns(int16_t intLevel, int16_t intStrategy) {
    Deal(DealRule{SetRuleOf(ImageSet::Patterns)}, intLevel, intStrategy);
}
void Tiles::InitSound(int16_t intLevel, int16_t intStrategy) {
    Deal(DealRule{SetRuleOf(ImageSet::Sounds)}, intLevel, intStrategy);
}
void Tiles::InitPictures(int16_t intLevel, int16_t intStrategy) {
    Deal(DealRule{SetRuleOf(ImageSet::Pictures)}, intLevel, intStrategy);
}

void Tiles::InitOwnSet(const OwnSet& set, int16_t intLevel, int16_t intStrategy) {
    colPool.clear();
    colDealt.clear();
    for (const OwnTile& own : DealOwnSet(set, intLevel, intStrategy, *rnd)) {
        Tile t;
        t.PictureName = OwnTileName(own);
        t.MatchKey = own.Pair;
        const OwnPair& pair = set.Pairs[static_cast<size_t>(own.Pair)];
        if (pair.Cards[static_cast<size_t>(own.Card)].Kind == OwnCardKind::Sound) t.SoundName = t.PictureName;
        colDealt.push_back(std::move(t));
    }
}

std::vector<std::pair<Tile, Tile>> Tiles::EveryPair(int16_t intImage, int16_t intLevel, int16_t intStrategy) {
    std::vector<std::pair<Tile, Tile>> pairs;
    if (intImage < Code(ImageSet::Alphabet) || intImage > Code(ImageSet::Sounds)) return pairs;
    const SetRule& rule = SetRuleOf(static_cast<ImageSet>(intImage));
    const int32_t range = rule.Range[static_cast<size_t>(LevelOf(intLevel).RangeColumn)];
    for (int32_t n = 1; n <= range; ++n)
        if (Drawable(rule, n, intStrategy)) pairs.push_back(PairOf(rule, n, intLevel, DealsMates(rule, intStrategy)));
    return pairs;
}

void Tiles::UseRandomSource(std::unique_ptr<RandomSource> r) { rnd = r ? std::move(r) : MakeClockRandomSource(); }

void Tiles::DealTile(int32_t position) { colDealt.push_back(colPool[static_cast<size_t>(position - 1)]); }
