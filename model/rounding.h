#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Nearest integer, halves to the even one, kept within the 16-bit range; 0 for a value that is
// not a number.
inline int16_t RoundToInt16(double x) {
    const double r = std::nearbyint(x);
    if (std::isnan(r)) return 0;
    return static_cast<int16_t>(std::clamp(r, static_cast<double>(std::numeric_limits<int16_t>::min()),
                                           static_cast<double>(std::numeric_limits<int16_t>::max())));
}
