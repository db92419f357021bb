#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

class KeyQueue;
class Joystick;

// The small interfaces a backend implements for input. The core samples and
// polls through them; it never knows what device is behind them.

// Host key events: called at every key poll, the backend moves what the user
// typed into the key queue.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual void pumpKeys(KeyQueue& queue) = 0;
    // The user asked the host to end the program (closed the window, sent a
    // signal). The program then ends as SPACE ends it, after the frame in
    // progress; on the title screen it ends without flying.
    virtual bool endRequested() const { return false; }
};

constexpr int axisCount = 4;
constexpr int buttonCount = 4;

// The joystick hardware: a fresh sample of all four axes (0 to 255 each),
// and whether a button is down now. buttonDown is called from the button
// tick, which may run on another thread.
class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    virtual void sampleAxes(std::array<uint8_t, axisCount>& readings) = 0;
    virtual bool buttonDown(int button) = 0;
};

// Told of every reading the program takes from the joystick, as it takes
// it: what readAxis returned for an axis, and whether buttonPressed found a
// button index pressed. A flight recorder listens here.
class JoystickListener {
public:
    virtual ~JoystickListener() = default;
    virtual void axisRead(int16_t axis, int16_t reading) = 0;
    virtual void buttonRead(int16_t index, bool pressed) = 0;
};

// The periodic tick (about 18.2 per second) that drives the button poll.
// start is called once, with the first joystick operation; from then on the
// ticker calls joystick.pollButtons() at every tick until stop.
class ButtonTicker {
public:
    virtual ~ButtonTicker() = default;
    virtual void start(Joystick& joystick) = 0;
    virtual void stop() = 0;
};

}  // namespace tarnwick
