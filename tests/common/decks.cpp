#include "tests/common/decks.h"

#include <random>
#include <stdexcept>

std::unique_ptr<RandomSource> SeededDeck(uint32_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed ^ 0x5eed5eedULL);
    return MakeFixedRandomSource([engine] { return double((*engine)() >> 11) * 0x1.0p-53; });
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
