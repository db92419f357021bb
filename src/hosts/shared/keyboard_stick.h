#pragma once

#include <array>

#include "hosts/shared/stick_readings.h"

namespace tarnwick {

// The keys that hold the keyboard stick. Each host finds them its own way:
// the arrows by their place on the keyboard, A and C by their place (where
// they sit on a US keyboard) or by the letter they type.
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

}  // namespace tarnwick
