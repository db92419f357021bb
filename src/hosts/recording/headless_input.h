#pragma once

#include <array>
#include <cstdint>

#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick {

class Joystick;

// One frame's input from a pilot that is not a person: a script or a test's
// autopilot.
struct HeadlessFrame {
    std::array<uint8_t, axisCount> axes{};
    bool buttonA = false;
    bool buttonC = false;
    // Whether the button poll ticks in this frame; a slow poll misses one.
    bool tick = true;
    // A key typed in this frame (none when empty); the last frame types
    // SPACE instead.
    KeyText key;
};

// The keyboard, joystick and button ticker of a host without a user or a
// clock. The title wait gets one key at once; after that every key poll is
// one frame's: it takes that frame's input from frameInput, ticks the button
// poll, so the latches hold exactly the frame's buttons, and the key poll of
// the last frame answers SPACE. Nothing runs on its own, so the same input
// flies the same frames on every host.
class HeadlessInput : public KeySource, public JoystickDevice, public ButtonTicker {
public:
    explicit HeadlessInput(int64_t frames) : frames_(frames) {}

    // The joystick whose poll the frames tick.
    void attach(Joystick& joystick) { joystick_ = &joystick; }

    void pumpKeys(KeyQueue& queue) final;
    void sampleAxes(std::array<uint8_t, axisCount>& readings) final { readings = input_.axes; }
    bool buttonDown(int button) final;
    void start(Joystick&) final {}
    void stop() final {}

protected:
    // The input of frame k (1 to the frame count), asked for once, in order,
    // right before that frame's controls.
    virtual HeadlessFrame frameInput(int64_t frame) = 0;

private:
    int64_t frames_;
    int64_t done_ = 0;
    Joystick* joystick_ = nullptr;
    HeadlessFrame input_;
    bool titleKeyGiven_ = false;
};

}  // namespace tarnwick
