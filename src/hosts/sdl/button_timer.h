#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "input/input_devices.h"

namespace tarnwick::sdl {

// What paces the button poll: waitForTick blocks until the next tick and
// returns false once wake() has been called to stop.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual bool waitForTick() = 0;
    virtual void wake() = 0;
};

// The system-timer rate of the button poll, about 18.2 ticks per second,
// kept without drift by sleeping until each tick's own time.
class SteadyTicks final : public TickSource {
public:
    bool waitForTick() override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopping_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point next_;
};

// Runs the button poll on a thread of its own. The thread only calls
// Joystick::pollButtons, which only reads the device's last known button
// state; no window-system call is made from it.
class ButtonTimer final : public ButtonTicker {
public:
    explicit ButtonTimer(TickSource& ticks) : ticks_(ticks) {}
    ~ButtonTimer() override { stop(); }

    void start(Joystick& joystick) override;
    void stop() override;

private:
    TickSource& ticks_;
    std::thread thread_;
};

}  // namespace tarnwick::sdl
