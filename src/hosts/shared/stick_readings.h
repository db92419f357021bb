#pragma once

#include <cstdint>

#include "common/attributes_and_limits.h"
#include "input/key_queue.h"

namespace tarnwick {

// The joystick as a host reads it from one of its devices: the stick's two
// axes and buttons A (climb) and C (descend). Axes 2 and 3 always rest.
struct StickReading {
    uint8_t axis0 = stickRest;
    uint8_t axis1 = stickRest;
    bool buttonA = false;
    bool buttonC = false;
    bool operator==(const StickReading&) const = default;
};

// One axis held by two opposite keys or D-pad directions: lowKey is left or
// forward, highKey right or back. Both together cancel out.
uint8_t heldAxis(bool lowKey, bool highKey);

// Every device counts at once, so that none locks another out: on each axis
// the reading furthest from rest wins (the first added of equals), and a
// button is down if any device holds it. With nothing added, all rests.
class StickMerge {
public:
    void add(const StickReading& reading);
    const StickReading& merged() const { return merged_; }

private:
    StickReading merged_;
};

// A game pad as the program sees it: its left stick as axis readings, its
// D-pad, and its buttons A (south) and C (east). A pad without the standard
// layout gives its first two axes and buttons 0 and 1, and no D-pad.
struct PadState {
    uint8_t stickX = stickRest;
    uint8_t stickY = stickRest;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool buttonA = false;
    bool buttonC = false;
};

// The D-pad counts as the stick, held fully over like the arrow keys; where
// both are pushed the one further from rest wins.
StickReading padReading(const PadState& pad);

// What a pad button that goes down types: Start (Menu) types SPACE, which
// ends the flight; any other button types Enter, so any button starts the
// flight from the title and is otherwise ignored.
inline KeyText padButtonKey(bool startButton) { return KeyText::character(startButton ? ' ' : '\r'); }

}  // namespace tarnwick
