#pragma once
// Random sources for the deck that tests can replay.

#include "model/randomsource.h"

#include <cstdint>
#include <memory>
#include <vector>

// A deck shuffled from a seed, so that a seed replays the same deals.
std::unique_ptr<RandomSource> SeededDeck(uint32_t seed);

// Draws a script: one list of values for each phase between reseeds. Drawing before the first
// reseed, or more often than a phase holds, throws: the deal drew where it should not.
class ScriptedSource : public RandomSource {
public:
    explicit ScriptedSource(std::vector<std::vector<double>> phases) : phases(std::move(phases)) {}
    void Reseed() override;
    double Next() override;

    std::vector<std::vector<double>> phases;
    int reseeds = 0;
    std::vector<size_t> used; // draws taken in each phase so far
};
