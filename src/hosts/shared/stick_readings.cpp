/*
 * Reduces several stick readings to one: StickMerge starts at rest and keeps, axis by axis, the
 * value further from it, and padReading feeds it a pad's stick and then its D-pad.
 */
#include "hosts/shared/stick_readings.h"

#include <cstdlib>

namespace tarnwick {

namespace {

int fromRest(uint8_t reading) { return std::abs(int{reading} - int{stickRest}); }

uint8_t furthestFromRest(uint8_t kept, uint8_t other) { return fromRest(other) > fromRest(kept) ? other : kept; }

}  // namespace

uint8_t heldAxis(bool lowKey, bool highKey) {
    if (lowKey == highKey) return stickRest;
    return lowKey ? stickLow : stickHigh;
}

void StickMerge::add(const StickReading& reading) {
    merged_.axis0 = furthestFromRest(merged_.axis0, reading.axis0);
    merged_.axis1 = furthestFromRest(merged_.axis1, reading.axis1);
    merged_.buttonA = merged_.buttonA || reading.buttonA;
    merged_.buttonC = merged_.buttonC || reading.buttonC;
}

StickReading padReading(const PadState& pad) {
    StickMerge merge;
    // The stick goes in first because a tie keeps the earlier reading: pushed fully left, it beats
    // a D-pad held right.
    merge.add({pad.stickX, pad.stickY, pad.buttonA, pad.buttonC});
    merge.add({heldAxis(pad.left, pad.right), heldAxis(pad.up, pad.down), false, false});
    return merge.merged();
}

}  // namespace tarnwick
