/*
 * Paces the joystick's button poll on its own thread: ButtonTimer loops on a TickSource until wake
 * makes waitForTick return false, then joins.
 */
#include "hosts/sdl/button_timer.h"

#include "input/joystick.h"

namespace tarnwick::sdl {

bool SteadyTicks::waitForTick() {
    using namespace std::chrono;
    constexpr auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / buttonTicksPerSecond));
    std::unique_lock lock(mutex_);
    if (!started_) {
        started_ = true;
        next_ = steady_clock::now();
    }
    // Advanced from the previous due time, not from now, so a late wake-up does not delay later
    // ticks.
    next_ += period;
    woken_.wait_until(lock, next_, [this] { return stopping_; });
    return !stopping_;
}

void SteadyTicks::wake() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    woken_.notify_all();
}

void ButtonTimer::start(Joystick& joystick) {
    if (thread_.joinable()) return;
    thread_ = std::thread([this, &joystick] {
        while (ticks_.waitForTick()) joystick.pollButtons();
    });
}

void ButtonTimer::stop() {
    if (!thread_.joinable()) return;
    // Woken first, or join would wait on a loop that is still ticking.
    ticks_.wake();
    thread_.join();
}

}  // namespace tarnwick::sdl
