/*
 * Runs a thread that sleeps until an ending signal comes and then arms the deadline that calls
 * expired_.
 */
#include "hosts/sdl/ending_watchdog.h"

#include <utility>

#include "hosts/sdl/ending_signals.h"

namespace tarnwick::sdl {

EndingWatchdog::EndingWatchdog(std::chrono::milliseconds grace, std::function<void(int signal)> expired)
    : grace_(grace), expired_(std::move(expired)) {
    watcher_ = std::thread([this] {
        const int signal = waitForEndingSignal();
        std::lock_guard lock(mutex_);
        if (stopped_ || signal == 0) return;
        // Made on this thread, the deadline's own blocks the ending
        // signals too.
        deadline_.emplace(grace_, [this, signal] { expired_(signal); });
    });
}

EndingWatchdog::~EndingWatchdog() {
    {
        // Set before the wake-up, so that a watcher waking now arms nothing; once it is joined, no
        // watcher is left to arm deadline_ after the reset.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopWaitingForEndingSignal();
    watcher_.join();
    deadline_.reset();
}

}  // namespace tarnwick::sdl
