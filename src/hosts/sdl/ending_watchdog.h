#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "hosts/sdl/deadline.h"

namespace tarnwick::sdl {

// Ends the program when an ending signal does not. The first ending signal
// only asks the flight to end, and the frame loop ends it at its next key
// poll; but a display that stops answering (a stopped or wedged X server)
// holds the frame loop inside Xlib, where nothing ends the wait. From the
// first ending signal on, the program has grace to end by itself; after
// that expired runs, on a thread of its own, with the signal's number.
class EndingWatchdog {
public:
    EndingWatchdog(std::chrono::milliseconds grace, std::function<void(int signal)> expired);
    // Stops watching: expired never runs, unless it has begun.
    ~EndingWatchdog();
    EndingWatchdog(const EndingWatchdog&) = delete;
    EndingWatchdog& operator=(const EndingWatchdog&) = delete;

private:
    std::chrono::milliseconds grace_;
    std::function<void(int)> expired_;
    std::mutex mutex_;
    bool stopped_ = false;
    std::optional<Deadline> deadline_;  // armed by the first ending signal
    std::thread watcher_;
};

}  // namespace tarnwick::sdl
