#include "hosts/sdl/deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tarnwick::sdl {
namespace {

using namespace std::chrono_literals;

TEST(Deadline, RunsItsActionOnlyWhenNotDisarmedInTime) {
    std::atomic<int> expired{0};
    {
        Deadline deadline(20ms, [&] { ++expired; });
        for (int i = 0; i < 500 && expired == 0; ++i) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(expired, 1);

    // Disarmed, by hand or by going out of scope, long before the deadline:
    // the action never runs, and neither waits for the deadline.
    const auto start = std::chrono::steady_clock::now();
    {
        Deadline deadline(1h, [&] { ++expired; });
        deadline.disarm();
    }
    {
        Deadline deadline(1h, [&] { ++expired; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(expired, 1);
}

}  // namespace
}  // namespace tarnwick::sdl
