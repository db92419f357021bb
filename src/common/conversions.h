#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnwick {

// Every narrowing of a value goes through one of these, so each place that
// rounds or wraps can be found by name.

// 16-bit integer arithmetic wraps modulo 65536 (additions, subtractions and
// negations carry no range test).
constexpr int16_t wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

// Rounds to nearest, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Relies on
// the default rounding mode, which the program never changes.
inline double roundTiesEven(double value) { return std::nearbyint(value); }

// Rounds ties-to-even and saturates at the 16-bit limits: a value past the
// range becomes the nearest 16-bit value instead of an arbitrary one.
inline int16_t roundTo16(double value) {
    const double r = roundTiesEven(value);
    if (!(r >= -32768.0)) return std::isnan(r) ? int16_t{0} : std::numeric_limits<int16_t>::min();
    if (r > 32767.0) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(r);
}

// The same for 32-bit results.
inline int32_t roundTo32(double value) {
    const double r = roundTiesEven(value);
    if (!(r >= -2147483648.0)) return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
    if (r > 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace tarnwick
