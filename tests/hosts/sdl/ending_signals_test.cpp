/*
 * Checks how the program reacts to signals by raising them in child processes and looking at how
 * each child ends. A first ending signal is only recorded, for the program to act on, and a second
 * one kills. Writing to a broken pipe must come back as an error.
 */
#include "hosts/sdl/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace tarnwick::sdl {
namespace {

// Each case runs in a child of its own: the handlers stay for the life of
// the process.
TEST(EndingSignals, TheFirstAsksToEndAndASecondEndsAtOnce) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(number);
        // Exit code 1 means the first signal was not recorded, and 2 that the second did not kill.
        EXPECT_EXIT(
            {
                catchEndingSignals();
                raise(number);
                if (endingSignal() != number) std::_Exit(1);
                raise(SIGTERM);
                std::_Exit(2);
            },
            ::testing::KilledBySignal(SIGTERM), "");
    }
}

TEST(EndingSignals, HangUpAndQuitAreSaidAndAnOrdinaryEndIsNot) {
    EXPECT_STREQ(endingSignalMessage(SIGHUP), "tarnwick: ended by SIGHUP (the terminal was closed)");
    EXPECT_STREQ(endingSignalMessage(SIGQUIT), "tarnwick: ended by SIGQUIT");
    EXPECT_EQ(endingSignalMessage(SIGTERM), nullptr);
    EXPECT_EQ(endingSignalMessage(SIGINT), nullptr);
    EXPECT_EQ(endingSignalMessage(0), nullptr);
}

TEST(EndingSignals, AWriteToAPipeWithNoReaderFailsInsteadOfKilling) {
    // With the reading end closed, SIGPIPE would kill the child before it could exit with 0.
    EXPECT_EXIT(
        {
            ignoreWriteSignals();
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(3);
            close(ends[0]);
            const bool failed = write(ends[1], "x", 1) == -1 && errno == EPIPE;
            std::_Exit(failed ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarnwick::sdl
