#include "tests/common/decks.h"

#include <algorithm>
#include <random>
#include <stdexcept>

std::unique_ptr<RandomSource> SeededDeck(uint32_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed ^ 0x5eed5eedULL);
    return MakeFixedRandomSource([engine] { return double((*engine)() >> 11) * 0x1.0p-53; });
}

std::unique_ptr<RandomSource> PicturesInOrder(const std::vector<int32_t>& keys) {
    // Pictures 1 to 6 are drawn in order, so the pool holds each key's two tiles side by side;
    // each deal then draws the middle of the pool place that holds the next key wanted.
    std::vector<double> pictures;
    for (int n = 1; n <= 6; ++n) pictures.push_back((n - 1) / 16.0);
    std::vector<int32_t> pool;
    for (int32_t key = 1; key <= 6; ++key) pool.insert(pool.end(), {key, key});
    std::vector<double> deal;
    for (const int32_t key : keys) {
        const auto at = std::find(pool.begin(), pool.end(), key);
        if (at == pool.end()) throw std::logic_error("a key the deal does not hold twice");
        deal.push_back((static_cast<double>(at - pool.begin()) + 0.5) / static_cast<double>(pool.size()));
        pool.erase(at);
    }
    return std::make_unique<ScriptedSource>(std::vector<std::vector<double>>{pictures, deal});
}

void ScriptedSource::Reseed() {
    ++reseeds;
    used.push_back(0);
}

double ScriptedSource::Next() {
    if (reseeds == 0) throw std::logic_error("drew before reseeding from the clock");
    const size_t phase = static_cast<size_t>(reseeds - 1);
    if (phase >= phases.size() || used[phase] >= phases[phase].size())
        throw std::logic_error("drew more often than the deal needs");
    return phases[phase][used[phase]++];
}
