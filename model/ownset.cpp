#include "model/ownset.h"

#include "model/choices.h"
#include "model/codes.h"
#include "model/rules.h"

#include <QStringList>

#include <algorithm>

namespace {

// The whole part of count * r, kept within 0..count-1 even if the source misbehaves.
size_t ScaledIndex(size_t count, double r) {
    const double x = static_cast<double>(count) * r;
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(x >= 0.0)) return 0;
    // A draw of 1.0 from 10 gives 9. The count must not be 0, or count - 1 would wrap around.
    if (x >= static_cast<double>(count)) return count - 1;
    return std::min(static_cast<size_t>(x), count - 1);
}

// Any level outside the table is dealt as the top one, and named so.
QString LevelName(int16_t intLevel) {
    const ChoiceRow* level = LevelChoice(intLevel);
    return QString::fromLatin1((level ? *level : ChoiceOf(GameLevel::Three)).Spoken);
}

} // namespace

QString OwnTileName(const OwnTile& tile) { return QStringLiteral("own/%1/%2").arg(tile.Pair).arg(tile.Card); }

std::optional<OwnTile> OwnTileOf(const QString& pictureName) {
    if (!pictureName.startsWith(QLatin1String("own/"))) return std::nullopt;
    const QStringList parts = pictureName.split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    bool okPair = false, okCard = false;
    const int pair = parts[1].toInt(&okPair), card = parts[2].toInt(&okCard);
    // "own/3/1" passes and "own/3/2" does not. The pair has no upper bound here, as the set is not
    // at hand; whoever indexes Pairs with it must check.
    if (!okPair || !okCard || pair < 0 || card < 0 || card > 1) return std::nullopt;
    return OwnTile{pair, card};
}

int32_t OwnPairsStillNeeded(const OwnSet& set, int16_t intLevel) {
    const int32_t have = static_cast<int32_t>(set.Pairs.size());
    // A set of 6 pairs needs 2 more for a level of 8; a set of 12 gives 0, not -4.
    return std::max(int32_t{0}, LevelOf(intLevel).Pairs - have);
}

QString OwnStrategyRefusal(const OwnSet& set, int16_t intStrategy) {
    if (intStrategy != MatchStrategy::Type) return {};
    // One pair of two cards is enough: in Type Match the other pairs are dealt as one card twice.
    const bool anyTwo = std::any_of(set.Pairs.begin(), set.Pairs.end(), [](const OwnPair& p) { return p.Cards.size() == 2; });
    if (anyTwo) return {};
    return QStringLiteral("Type Match needs pairs of two different cards, and every pair of \"%1\" is one card "
                          "dealt twice. Play it with Direct Match.")
        .arg(set.Name);
}

QString OwnDealRefusal(const OwnSet& set, int16_t intLevel, int16_t intStrategy) {
    if (!LevelOf(intLevel).Known) return QStringLiteral("There is no such level.");
    const int32_t needed = OwnPairsStillNeeded(set, intLevel);
    if (needed > 0) {
        return QStringLiteral("\"%1\" needs %2 more %3 for %4.")
            .arg(set.Name)
            .arg(needed)
            .arg(needed == 1 ? QStringLiteral("pair") : QStringLiteral("pairs"))
            .arg(LevelName(intLevel));
    }
    return OwnStrategyRefusal(set, intStrategy);
}

std::vector<OwnTile> DealOwnSet(const OwnSet& set, int16_t intLevel, int16_t intStrategy, RandomSource& rnd) {
    if (!OwnDealRefusal(set, intLevel, intStrategy).isEmpty()) return {};
    const bool type = intStrategy == MatchStrategy::Type;
    const size_t pairs = static_cast<size_t>(LevelOf(intLevel).Pairs);

    // Draw the pairs without repeats: each draw picks one of the pairs not yet taken.
    rnd.Reseed();
    std::vector<int32_t> left(set.Pairs.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int32_t>(i);
    std::vector<OwnTile> pool;
    pool.reserve(2 * pairs);
    for (size_t n = 0; n < pairs; ++n) {
        // The refusal test ensured at least as many pairs as there are draws, so left is never
        // empty here.
        const size_t k = ScaledIndex(left.size(), rnd.Next());
        const int32_t p = left[k];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
        // A pair of one card has no card 1, so its first card is dealt twice even in Type Match.
        const bool twoCards = type && set.Pairs[static_cast<size_t>(p)].Cards.size() == 2;
        pool.push_back({p, 0});
        pool.push_back({p, twoCards ? 1 : 0});
    }

    rnd.Reseed();
    std::vector<OwnTile> dealt;
    dealt.reserve(pool.size());
    // Each tile drawn leaves the pool, so every tile is dealt exactly once.
    while (!pool.empty()) {
        const size_t k = ScaledIndex(pool.size(), rnd.Next());
        dealt.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return dealt;
}
