// The real tarnwick's window keys, bound as they come: F10 steps through
// the scaling modes.

#include <chrono>
#include <thread>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

TEST_F(DesktopTest, TheScaleKeyStepsThroughTheScalingModesAndRoundAgain) {
    // A window where each mode fills its own area: 1280x960 (4:3), 1280x800
    // (a whole multiple) and 1280x1000 (whole multiples nearest to 4:3).
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "1280x1000"}));
    const Shot first = titleScreen();
    ASSERT_FALSE(first.pixels.empty());
    std::vector<std::vector<Rgb>> seen = {first.pixels};
    for (int step = 0; step < 3; ++step) {
        type("F10");
        std::this_thread::sleep_for(300ms);
        seen.push_back(screenshot().pixels);
    }
    EXPECT_TRUE(seen[1] != seen[0]);
    EXPECT_TRUE(seen[2] != seen[1]);
    EXPECT_TRUE(seen[2] != seen[0]);
    EXPECT_TRUE(seen[3] == seen[0]) << "three steps come round to the first mode";
    // F10 types nothing: the title screen is still up.
    EXPECT_GT(screenshot().countInRows(0, 7, white), 0);
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

}  // namespace
