#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/frame_rules.h"

namespace tarnwick {

// The joystick as a host reads it from its devices: the stick's two axes
// and buttons A (climb) and C (descend). Axes 2 and 3 always rest.
struct StickReading {
    uint8_t axis0 = stickRest;
    uint8_t axis1 = stickRest;
    bool buttonA = false;
    bool buttonC = false;
    bool operator==(const StickReading&) const = default;
};

// The keys that hold the keyboard stick. Each host finds them its own way
// (the arrows by their place on the keyboard, A and C by the letter typed).
enum class StickKey { left, right, forward, back, climb, descend };

// The keyboard stick of every host: an arrow holds the stick fully over
// while it is down, opposite arrows cancel out, and A and C hold buttons A
// and C. The auto-repeat of a stick key is not typed: the stick holds it
// down already.
class KeyboardStick {
public:
    void set(StickKey key, bool down) { held_[static_cast<int>(key)] = down; }
    // Keys released while the window or page had no focus send no key-up,
    // so losing the focus lets every key go.
    void releaseAll() { held_ = {}; }

    StickReading reading() const;

private:
    bool held(StickKey key) const { return held_[static_cast<int>(key)]; }

    std::array<bool, 6> held_{};
};

// What the program reads: a connected pad, when there is one, is the
// joystick; otherwise the keyboard stick is.
StickReading combinedReading(const KeyboardStick& keyboard, const std::optional<StickReading>& pad);

}  // namespace tarnwick
