#pragma once
// Random sources for the deck that tests can replay.

#include "model/randomsource.h"

#include <cstdint>
#include <memory>
#include <vector>

// A deck shuffled from a seed, so that a seed replays the same deals.
std::unique_ptr<RandomSource> SeededDeck(uint32_t seed);

// A deal of Pictures at level one in Direct Match that lays the pairs out as given: keys[i] is
// the match key (1 to 6, each twice) of tile index i, and its picture is "pic" and the key.
std::unique_ptr<RandomSource> PicturesInOrder(const std::vector<int32_t>& keys);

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
