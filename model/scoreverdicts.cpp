// The verdicts' rows, with no Qt, so that the record and the Progress window's module show a
// verdict from the same row the game-over screen does.
#include "model/score.h"

#include <array>

namespace {

constexpr std::array<VerdictStyle, 4> Styles{{
    {"best-yet", "Best Yet", 0xD02F6B, 0x01FEFE, 36},
    {"wow", "WOW!", 0x0000FF, 0x01FEFE, 48},
    {"got-em", "Got 'Em!", 0xD6D600, 0x01FEFE, 38},
    {"good-play", "Good Play!", 0x80FF00, 0x01FEFE, 34},
}};

} // namespace

const VerdictStyle& StyleOf(Verdict v) {
    switch (v) {
    case Verdict::BestYet: return Styles[0];
    case Verdict::Wow: return Styles[1];
    case Verdict::GotEm: return Styles[2];
    case Verdict::GoodPlay: break;
    }
    return Styles[3];
}

const VerdictStyle* VerdictByKey(std::string_view key) {
    for (const VerdictStyle& style : Styles)
        if (style.Key == key) return &style;
    return nullptr;
}
