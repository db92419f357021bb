#pragma once

#include <array>

#include "hosts/shared/stick_readings.h"
#include "input/key_queue.h"

namespace tarnwick::web {

// The standard gamepad layout's buttons that the program uses.
constexpr int padSouth = 0;
constexpr int padEast = 1;
constexpr int padStart = 9;
constexpr int padUp = 12;
constexpr int padDown = 13;
constexpr int padLeft = 14;
constexpr int padRight = 15;
constexpr int padButtons = 17;  // the standard layout's count

// One gamepad as the Gamepad API reports it, as far as the program reads it.
struct BrowserPad {
    bool standard = false;  // mapping "standard"
    int axisCount = 0;
    std::array<double, 2> axes{};
    int buttonCount = 0;
    std::array<bool, padButtons> buttons{};
};

// What the program reads of a pad: on the standard layout the left stick,
// the D-pad and the south and east buttons; on any other the first two axes
// and buttons 0 and 1, which is all that can be assumed of it.
PadState padState(const BrowserPad& pad);

// Whether a button is the one that ends the flight (Start, or Menu).
inline bool isStartButton(const BrowserPad& pad, int button) { return pad.standard && button == padStart; }

// The pads slot by slot as last seen, so that a button going down is typed
// once (padButtonKey) and a pad that starts being used is noticed.
class PadPresses {
public:
    static constexpr int slots = 8;

    struct Look {
        bool used = false;       // a button went down, or the stick or D-pad left rest
        bool spaceLost = false;  // a full queue could not take the SPACE of Start
    };

    // Compares the pad in the slot with how it was last seen and types the
    // keys of the buttons that went down into the queue.
    Look look(int slot, const BrowserPad& pad, KeyQueue& queue);
    // The slot holds no pad: what was seen there is forgotten.
    void forget(int slot);

private:
    struct Seen {
        std::array<bool, padButtons> buttons{};
        bool moved = false;
    };
    std::array<Seen, slots> seen_{};
};

}  // namespace tarnwick::web
