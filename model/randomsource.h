#pragma once

#include <functional>
#include <memory>

// The deck's source of chance: uniform draws on [0, 1), reseeded from the clock before the
// values of a deal are drawn and again before the tiles are dealt.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    virtual double Next() = 0;
};

// The real source: reseeding mixes the clock with a counter, so that two deals started
// within the same millisecond still differ.
std::unique_ptr<RandomSource> MakeClockRandomSource();

// A fixed source for tests: Next() gives what the callable gives, Reseed() does nothing.
std::unique_ptr<RandomSource> MakeFixedRandomSource(std::function<double()> next);
