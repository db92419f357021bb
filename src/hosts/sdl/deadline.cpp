/*
 * Races a wait on the flag against a fixed point in time, on a thread that runs the callback only
 * if time wins.
 */
#include "hosts/sdl/deadline.h"

namespace tarnwick::sdl {

Deadline::Deadline(std::chrono::milliseconds after, std::function<void()> expired) {
    const auto until = std::chrono::steady_clock::now() + after;
    thread_ = std::thread([this, until, expired = std::move(expired)] {
        std::unique_lock lock(mutex_);
        if (disarmed_.wait_until(lock, until, [this] { return !armed_; })) return;
        // Unlocked first, so that a disarm arriving during the callback can still clear the flag;
        // its join then waits for the callback to return.
        lock.unlock();
        expired();
    });
}

void Deadline::disarm() {
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    disarmed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

}  // namespace tarnwick::sdl
