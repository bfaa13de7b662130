#include "tiles.h"

// Stand-in: the deal is not built yet.
struct Tiles::DealRule {};
Tiles::Tiles() : rnd(MakeClockRandomSource()) {}
Tiles::Tiles(std::unique_ptr<RandomSource> r) : rnd(std::move(r)) {}
Tiles::~Tiles() = default;
int16_t Tiles::Count(int16_t intLevel) const {
    switch (intLevel) {
    case 1: return 12;
    case 2: return 16;
    case 3: return 20;
    default: return 0;
    }
}
const Tile* Tiles::Item(int32_t i) const {
    return i >= 1 && i <= DealtCount() ? &colDealt[static_cast<size_t>(i - 1)] : nullptr;
}
void Tiles::InitSound(int16_t, int16_t) {}
void Tiles::InitPictures(int16_t, int16_t) {}
void Tiles::InitAlphabet(int16_t, int16_t) {}
void Tiles::InitPatterns(int16_t, int16_t) {}
void Tiles::InitMath(int16_t, int16_t) {}
void Tiles::UseRandomSource(std::unique_ptr<RandomSource> r) { rnd = std::move(r); }
