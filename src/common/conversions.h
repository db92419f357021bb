#pragma once

#include <algorithm>
#include <cfloat>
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
// the default rounding mode, which the program never changes. Below 2^51 in
// magnitude, adding and taking away 1.5 * 2^52 leaves exactly that integer,
// without the library call the scene pass would make a thousand times a
// frame (a zero may lose its sign, which no integer conversion sees).
static_assert(FLT_EVAL_METHOD == 0, "doubles are rounded to double at every step");
inline double roundTiesEven(double value) {
    constexpr double shift = 6755399441055744.0;       // 1.5 * 2^52
    constexpr double exactBelow = 2251799813685248.0;  // 2^51
    if (std::fabs(value) < exactBelow) return (value + shift) - shift;
    return std::nearbyint(value);
}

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

// The same two roundings for a value known to lie within 2^30 of zero
// (never NaN, never huge), as every value the view transform and the
// projections round does: there the shortcut needs no magnitude test, the
// rounded value converts to 32 bits exactly, and the 16-bit saturation is
// an integer clamp. The results equal roundTo32 and roundTo16.
// roundBoundedInDouble and roundBoundedTo16InDouble give the whole number
// as a double, for a chain of steps that goes on in double (the view
// transform): the same values, without a conversion to an integer and back
// at every step. A zero comes out +0.
inline double roundBoundedInDouble(double value) {
    constexpr double shift = 6755399441055744.0;  // 1.5 * 2^52
    return (value + shift) - shift;
}

inline int32_t roundBoundedTo32(double value) { return static_cast<int32_t>(roundBoundedInDouble(value)); }

inline int16_t roundBoundedTo16(double value) {
    return static_cast<int16_t>(std::clamp(roundBoundedTo32(value), -32768, 32767));
}

inline double roundBoundedTo16InDouble(double value) {
    return std::min(std::max(roundBoundedInDouble(value), -32768.0), 32767.0);
}

}  // namespace tarnwick
