#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "input/input_devices.h"

namespace tarnwick {

constexpr int16_t buttonIndexCount = 8;
constexpr double buttonTicksPerSecond = 18.2;

// The joystick as the program sees it: four axis readings sampled afresh on
// every read, and per button a latch that the periodic poll sets and an
// even-index read clears.
class Joystick {
public:
    // A null device is a missing joystick: axes keep reading 0 and no button
    // is ever down. A null ticker never ticks. The listener, if any, hears
    // every value the program reads.
    Joystick(JoystickDevice* device = nullptr, ButtonTicker* ticker = nullptr, JoystickListener* listener = nullptr)
        : device_(device), ticker_(ticker), listener_(listener) {}
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    int16_t readAxis(int16_t axis);
    int16_t buttonPressed(int16_t index);

    // One tick of the periodic poll: latches every button that is down and
    // whose latch is clear. Safe to call from the ticker's thread.
    void pollButtons();

    const std::array<uint8_t, axisCount>& axisReading() const { return axisReading_; }

private:
    void startPolling();

    JoystickDevice* device_;
    ButtonTicker* ticker_;
    JoystickListener* listener_;
    bool polling_ = false;
    std::array<uint8_t, axisCount> axisReading_{};
    std::array<std::atomic<bool>, buttonCount> buttonLatch_{};
};

}  // namespace tarnwick
