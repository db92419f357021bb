#include "hosts/sdl/button_timer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "input/joystick.h"

namespace tarnwick::sdl {
namespace {

// Ticks only when the test says so, and lets the test wait until the poll
// that the tick started has finished.
class ManualTicks final : public TickSource {
public:
    bool waitForTick() override {
        std::unique_lock lock(mutex_);
        ++waits_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return permits_ > 0 || stopping_; });
        if (stopping_) {
            ++stopsTaken_;
            return false;
        }
        --permits_;
        return true;
    }
    void wake() override {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // How many waits ended in the stop rather than in a tick.
    int stopsTaken() {
        std::lock_guard lock(mutex_);
        return stopsTaken_;
    }
    // One tick; returns once the timer is waiting for the next.
    void tick() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waits_ > 0; });
        const int before = waits_;
        ++permits_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return waits_ > before; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int permits_ = 0;
    int waits_ = 0;
    int stopsTaken_ = 0;
    bool stopping_ = false;
};

class Buttons final : public JoystickDevice {
public:
    void sampleAxes(std::array<uint8_t, axisCount>&) override {}
    bool buttonDown(int button) override {
        ++reads;
        return down[button].load();
    }
    std::array<std::atomic<bool>, buttonCount> down{};
    std::atomic<int> reads{0};
};

TEST(ButtonTimer, EachTickLatchesTheButtonsThatAreDown) {
    ManualTicks ticks;
    ButtonTimer timer(ticks);
    Buttons buttons;
    Joystick joystick(&buttons, &timer);
    buttons.down[0] = true;
    EXPECT_EQ(joystick.buttonPressed(0), 0);  // starts the timer; no tick yet
    ticks.tick();
    EXPECT_EQ(joystick.buttonPressed(0), -1);
    EXPECT_EQ(joystick.buttonPressed(0), 0);
    buttons.down[0] = false;
    buttons.down[1] = true;
    ticks.tick();
    EXPECT_EQ(joystick.buttonPressed(0), 0);
    EXPECT_EQ(joystick.buttonPressed(2), -1);
    timer.stop();
}

TEST(ButtonTimer, StopEndsTheThreadEvenBeforeAnyTick) {
    ManualTicks ticks;
    Buttons buttons;
    {
        ButtonTimer timer(ticks);
        Joystick joystick(&buttons, &timer);
        joystick.readAxis(0);
    }  // the joystick stops the timer, and the timer joins its thread
    // The thread ran, and its one wait ended in the stop, with no poll.
    EXPECT_EQ(ticks.stopsTaken(), 1);
    EXPECT_EQ(buttons.reads.load(), 0);
}

TEST(ButtonTimer, SteadyTicksStopPromptlyWhenWoken) {
    SteadyTicks ticks;
    ticks.wake();
    EXPECT_FALSE(ticks.waitForTick());
}

}  // namespace
}  // namespace tarnwick::sdl
