#pragma once

#include <chrono>
#include <thread>

#include "hosts/shared/frame_pacer.h"

namespace tarnwick {

// The system's monotonic clock, slept on to the nanosecond the system
// allows: no wait is rounded to whole milliseconds, and none spins.
class SteadyFrameClock final : public FrameClock {
public:
    Nanoseconds now() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepUntil(Nanoseconds time) override {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(time))));
    }
};

}  // namespace tarnwick
