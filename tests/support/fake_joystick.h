#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/input_devices.h"

namespace tarnwick::testing {

// A joystick device whose readings and buttons the test sets. With samples
// empty every sample returns axes; otherwise sample n returns samples[n],
// the last entry repeating, so a test can tell one sample from the next.
// Pair it with a Joystick without a ticker and call pollButtons() to latch.
class FakeJoystick : public JoystickDevice {
public:
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override {
        if (samples.empty()) {
            readings = axes;
        } else {
            const size_t n = sampleCount < samples.size() ? sampleCount : samples.size() - 1;
            readings = samples[n];
        }
        ++sampleCount;
    }
    bool buttonDown(int button) override { return buttons[button]; }

    // Stick at rest, no button down.
    void centre() {
        axes = {75, 75, 75, 75};
        buttons = {};
    }

    std::array<uint8_t, axisCount> axes{75, 75, 75, 75};
    std::vector<std::array<uint8_t, axisCount>> samples;
    std::array<bool, buttonCount> buttons{};
    size_t sampleCount = 0;
};

}  // namespace tarnwick::testing
