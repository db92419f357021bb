// What the window costs the machine where there is no graphics hardware
// (Xvfb, as on a server or in a virtual machine without a GPU): the page
// scaler draws, and no GL driver is loaded beside it.

#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

struct Footprint {
    int threads = 0;
    long residentKb = 0;
    bool glMapped = false;
};

Footprint footprintOf(pid_t pid) {
    Footprint footprint;
    const std::string proc = "/proc/" + std::to_string(pid);
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator(proc + "/task")) ++footprint.threads;
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) footprint.residentKb = std::stol(line.substr(6));
    }
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos ||
            line.find("libgallium") != std::string::npos) {
            footprint.glMapped = true;
        }
    }
    return footprint;
}

TEST_F(DesktopTest, WithoutAGpuNoGlDriverIsLoadedOnTheTitleOrInFlight) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_GT(titleScreen().countInRows(0, 7, white), 0);
    const Footprint title = footprintOf(tarnwick_);
    EXPECT_FALSE(title.glMapped);
    EXPECT_LE(title.threads, 3);
    EXPECT_LT(title.residentKb, 30 * 1024);

    type("x");
    for (int i = 0; i < 100 && screenshot().page(160, 40) != lightBlue; ++i) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(screenshot().page(160, 40), lightBlue);
    const Footprint flying = footprintOf(tarnwick_);
    EXPECT_FALSE(flying.glMapped);
    EXPECT_LE(flying.threads, 3);
    EXPECT_LT(flying.residentKb, 30 * 1024);

    type("space");
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

}  // namespace
