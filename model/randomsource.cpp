#include "model/randomsource.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace {

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Counts reseeds across every deck of the process, so that two reseeds within one clock tick
// still start from different seeds.
std::atomic<uint64_t> reseedCounter{0};

class ClockRandom : public RandomSource {
public:
    ClockRandom() { Reseed(); }

    void Reseed() override {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        const uint64_t count = reseedCounter.fetch_add(1, std::memory_order_relaxed);
        // One 64-bit seed from the clock and the count: the engine spreads it over its state
        // itself, without a seed sequence's hundreds of mixing rounds at every deal.
        engine.seed(SplitMix64(SplitMix64(ticks) ^ SplitMix64(count)));
    }

    // The top 53 bits of a draw as a fraction: always below 1, unlike some library
    // distributions that can round up to 1.0.
    double Next() override { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine;
};

class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(std::function<double()> f) : next(std::move(f)) {}
    void Reseed() override {}
    double Next() override { return next(); }

private:
    std::function<double()> next;
};

} // namespace

std::unique_ptr<RandomSource> MakeClockRandomSource() { return std::make_unique<ClockRandom>(); }
std::unique_ptr<RandomSource> MakeFixedRandomSource(std::function<double()> next) {
    return std::make_unique<FixedRandom>(std::move(next));
}
