#pragma once

#include "hosts/shared/stick_readings.h"

namespace tarnwick::web {

// Buttons A and C as the button poll sees them. The poll ticks some 18
// times a second and asks whether a button is down, but the page looks at
// its devices far more often: at every frame's stick reading, every key
// poll and every key that goes down. A button seen down at any of those
// looks counts as down at the next tick, so a press and release that both
// fall between two ticks (a quick tap, or a slow frame that delays the
// ticks) still climbs once. A press that begins and ends while a frame is
// being computed is seen by nothing: the page runs no code meanwhile, and
// the Gamepad API has no button events.
class ButtonLatch {
public:
    void see(const StickReading& reading) {
        seenA_ = seenA_ || reading.buttonA;
        seenC_ = seenC_ || reading.buttonC;
    }

    // Whether button 0 (A) or 1 (C) was seen down since it was last taken;
    // the caller sees the devices' reading of the moment first.
    bool take(int button) {
        bool& seen = button == 0 ? seenA_ : seenC_;
        const bool down = seen;
        seen = false;
        return down;
    }

private:
    bool seenA_ = false;
    bool seenC_ = false;
};

}  // namespace tarnwick::web
