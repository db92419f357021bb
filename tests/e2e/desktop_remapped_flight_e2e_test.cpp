// Flies the real tarnwick on keys of the player's choosing, from a settings
// file, and checks in a replay of its recording what they did.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

struct TracePoint {
    long altitude = 0;
    long heading = 0;
};

// The first and last frames of tarnwick-replay's trace of a recording:
// "k posX posY posZ heading ...", posY being the altitude.
bool traceEnds(const std::filesystem::path& recording, TracePoint& first, TracePoint& last) {
    const std::string command = std::string(TARNWICK_REPLAY_PATH) + " " + recording.string() + " --trace";
    std::FILE* trace = ::popen(command.c_str(), "r");
    if (!trace) return false;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, trace)) > 0;) text.append(buffer, n);
    if (::pclose(trace) != 0) return false;
    std::istringstream lines(text);
    bool any = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        long frame = 0, x = 0, z = 0;
        TracePoint point;
        if (!(fields >> frame >> x >> point.altitude >> z >> point.heading)) return false;
        if (!any) first = point;
        last = point;
        any = true;
    }
    return any;
}

TEST_F(DesktopTest, RemappedKeysFlyTheFlightAndOnlyTheBoundEndKeyEndsIt) {
    const auto settings = dir_ / "tarnwick.toml";
    std::ofstream(settings) << "[keys]\n"
                               "climb = [\"W\"]\n"
                               "descend = [\"S\"]\n"
                               "left = [\"J\"]\n"
                               "right = [\"L\"]\n"
                               "forward = [\"I\"]\n"
                               "back = [\"K\"]\n"
                               "end = [\"Q\"]\n";
    const auto recording = dir_ / "flight.txt";
    ASSERT_NO_FATAL_FAILURE(launch({"--config", settings.string(), "--record", recording.string()}));
    titleScreen();
    // SPACE, no longer the end key, still starts the flight as any key does.
    type("space");
    std::this_thread::sleep_for(300ms);
    // Forward, turning right and climbing.
    xdotool("keydown", {"i", "l", "w"});
    std::this_thread::sleep_for(700ms);
    xdotool("keyup", {"i", "l", "w"});
    // The old keys: the arrow turns no more, and SPACE ends nothing.
    xdotool("keydown", {"Left"});
    std::this_thread::sleep_for(300ms);
    xdotool("keyup", {"Left"});
    type("space");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(waitForExit(tarnwick_, 0ms), -1) << "SPACE ended the flight";
    type("q");
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    EXPECT_EQ(readFile(stderr_), "");

    // The recording's lines are "frames axis0 axis1 buttons".
    std::istringstream lines(readFile(recording));
    bool climbingRightForward = false;
    bool turnedLeft = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int frames = 0, across = 0, along = 0;
        std::string buttons;
        ASSERT_TRUE(fields >> frames >> across >> along >> buttons) << line;
        climbingRightForward = climbingRightForward || (across == 150 && along == 0 && buttons == "A");
        turnedLeft = turnedLeft || across == 0;
    }
    EXPECT_TRUE(climbingRightForward);
    EXPECT_FALSE(turnedLeft) << "the left arrow still turns";
    TracePoint first, last;
    ASSERT_TRUE(traceEnds(recording, first, last));
    EXPECT_GT(last.altitude, first.altitude) << "no climb";
    EXPECT_NE(last.heading, first.heading) << "no turn";
}

}  // namespace
