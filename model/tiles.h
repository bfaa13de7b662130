#pragma once

#include "model/ownset.h"
#include "model/randomsource.h"
#include "model/tile.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The deck: for every new game it builds the pairs of the chosen image set, shuffles them
// and hands out the dealt tiles by position (1 is the first tile dealt).
class Tiles {
public:
    Tiles();
    explicit Tiles(std::unique_ptr<RandomSource> rnd);
    ~Tiles();

    // Tiles of a level: 12, 16 or 20; 0 (the empty result) for any other level.
    int16_t Count(int16_t intLevel) const;
    // The dealt tile at a position from 1 to the number dealt; nullptr for any other position.
    const Tile* Item(int32_t TileIndex) const;

    void InitSound(int16_t intLevel, int16_t intStrategy);
    void InitPictures(int16_t intLevel, int16_t intStrategy);
    void InitAlphabet(int16_t intLevel, int16_t intStrategy);
    void InitPatterns(int16_t intLevel, int16_t intStrategy);
    void InitMath(int16_t intLevel, int16_t intStrategy);
    // A deal of a player's own set (DealOwnSet): each tile's key is its pair, its picture name
    // OwnTileName of its card, and a sound card's sound name the same. Deals nothing when refused.
    void InitOwnSet(const OwnSet& set, int16_t intLevel, int16_t intStrategy);

    // Every pair a deal of that image set, level and strategy may draw, in the order of its range:
    // the whole set in play, as printed cards show it. Empty for a code no image set has.
    static std::vector<std::pair<Tile, Tile>> EveryPair(int16_t intImage, int16_t intLevel, int16_t intStrategy);

    // For tests and tools: how many tiles the current deal holds, and how many are left in the pool.
    int32_t DealtCount() const { return static_cast<int32_t>(colDealt.size()); }
    int32_t PoolCount() const { return static_cast<int32_t>(colPool.size()); }

    void UseRandomSource(std::unique_ptr<RandomSource> rnd);

private:
    struct DealRule;
    void Deal(const DealRule& rule, int16_t intLevel, int16_t intStrategy);
    void DealTile(int32_t position);

    std::vector<Tile> colPool;
    std::vector<Tile> colDealt;
    std::unique_ptr<RandomSource> rnd;
};
