#include "hosts/sdl/ending_watchdog.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosts/sdl/ending_signals.h"

namespace tarnwick::sdl {

namespace {

using namespace std::chrono_literals;

// In a child each: the handlers stay for the life of the process.
TEST(EndingWatchdog, AfterTheGraceItEndsWhatAnEndingSignalDidNot) {
    EXPECT_EXIT(
        {
            catchEndingSignals();
            const EndingWatchdog watchdog(20ms, [](int signal) { std::_Exit(signal == SIGHUP ? 0 : 3); });
            raise(SIGHUP);
            // A frame loop held by its display.
            std::this_thread::sleep_for(1h);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EndingWatchdog, AProgramThatEndsWithinTheGraceOrGetsNoSignalIsLeftAlone) {
    EXPECT_EXIT(
        {
            catchEndingSignals();
            {
                const EndingWatchdog unsignalled(1ms, [](int) { std::_Exit(3); });
            }
            {
                const EndingWatchdog watchdog(1h, [](int) { std::_Exit(4); });
                raise(SIGTERM);
            }
            std::_Exit(endingSignal() == SIGTERM ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::sdl
