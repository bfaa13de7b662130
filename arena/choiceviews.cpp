#include "arena/choiceviews.h"

namespace {

constexpr ChoiceView Views[] = {
    {11, 0, 0, 0},       {12, 1, 0, 0},       {13, 2, 0, 0},        {14, 3, 0, 0}, {15, 4, 0, 0},
    {21, 0, 2600, 1970}, {22, 1, 1870, 1970}, {23, -1, 1860, 1450}, {41, 0, 0, 0}, {42, 1, 0, 0},
};

constexpr int16_t LevelTens = 20;

} // namespace

const ChoiceView* ChoiceViewOf(int16_t code) {
    for (const ChoiceView& v : Views)
        if (v.Code == code) return &v;
    return nullptr;
}

int16_t SoundIcon(bool on) {
    return on ? 0 : 1;
}

TilePlace FirstTilePlace(int16_t level) {
    const ChoiceView* v =
        level >= 1 && level <= 9 ? ChoiceViewOf(static_cast<int16_t>(LevelTens + level)) : nullptr;
    return v ? TilePlace{v->Top, v->Left} : TilePlace{0, 0};
}
