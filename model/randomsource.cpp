#include "randomsource.h"

#include <random>

namespace {
class ClockRandom : public RandomSource {
public:
    void Reseed() override {}
    double Next() override { return dist(engine); }

private:
    std::mt19937_64 engine;
    std::uniform_real_distribution<double> dist{0.0, 1.0};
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
