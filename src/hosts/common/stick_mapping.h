#pragma once

#include <cstdint>

#include "common/conversions.h"

namespace tarnwick {

// How the backends turn a modern stick into the readings the program sees:
// below 50 is left or forward, above 100 right or back, so 75 is the centre
// of rest.
constexpr uint8_t stickRest = 75;
constexpr uint8_t stickLow = 0;
constexpr uint8_t stickHigh = 150;

// A game-controller axis (-32768 to 32767) as a reading. The mapping is
// linear, so the inner third of the stick's travel lands in 50 to 100, which
// the program takes as rest, and full deflection reaches 0 and 150.
inline uint8_t controllerAxisReading(int16_t value) {
    const int32_t v = value < -32767 ? -32767 : value;
    // 75 + 75 * v / 32767, rounded to nearest.
    const int32_t scaled = 75 * 32767 + 75 * v;
    return static_cast<uint8_t>((scaled + 32767 / 2) / 32767);
}

// An axis given from -1 to 1, as browsers report gamepad sticks: scaled to
// the controller range first, so both backends share one mapping. Values
// past the ends (or not a number) are held at the ends (or at rest).
inline uint8_t unitAxisReading(double value) {
    return controllerAxisReading(roundTo16(value * 32767.0));
}

// The keyboard stick on one axis: lowKey is left or forward, highKey right or
// back. Both together cancel out.
inline uint8_t keyboardAxisReading(bool lowKey, bool highKey) {
    if (lowKey == highKey) return stickRest;
    return lowKey ? stickLow : stickHigh;
}

}  // namespace tarnwick
