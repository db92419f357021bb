#pragma once

#include <cstdint>

#include "common/attributes_and_limits.h"
#include "common/conversions.h"

namespace tarnwick {

// How the hosts turn a modern stick into the readings the program sees,
// around the rest band axisLow to axisHigh (stickRest, stickLow and
// stickHigh are its middle and the ends of full deflection).

// A game-controller axis (-32768 to 32767) as a reading. The mapping is
// linear, so the inner third of the stick's travel lands in the rest band
// and full deflection reaches stickLow and stickHigh.
inline uint8_t controllerAxisReading(int16_t value) {
    const int32_t v = value < -32767 ? -32767 : value;
    // stickRest + stickRest * v / 32767, rounded to nearest.
    const int32_t scaled = stickRest * 32767 + stickRest * v;
    return static_cast<uint8_t>((scaled + 32767 / 2) / 32767);
}

// An axis given from -1 to 1, as browsers report gamepad sticks: scaled to
// the controller range first, so both backends share one mapping. Values
// past the ends (or not a number) are held at the ends (or at rest).
inline uint8_t unitAxisReading(double value) { return controllerAxisReading(roundTo16(value * 32767.0)); }

}  // namespace tarnwick
