// The replay tool's --video, decoded back with ffmpeg: every frame, at the
// flight's rate, each pixel exactly the dumped page's colour scaled up.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/shared/loaded_world.h"
#include "replay/replay_run.h"
#include "replay_tool_test.h"
#include "support/temp_folder.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;

// Climbs while turning, then flies on: frames that differ from each other.
constexpr const char* flight = "30 150 75 A\n18 75 0 -\n";
// The sum of the script's two frame counts, 30 + 18; a change to the script must be carried over
// here and into the expected strings below.
constexpr int flightFrames = 48;

class FlightVideoTest : public testing::ReplayToolTest {
protected:
    // A fatal failure here keeps the test body from running, so a machine lacking either program
    // fails the test rather than passing it unchecked.
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_EQ(std::system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null"), 0)
            << "ffmpeg and ffprobe are needed (scripts/setup.sh's test packages)";
    }

    // What a shell command printed.
    static std::string capture(const std::string& command) {
        std::string text;
        // Only the standard output comes through the pipe. The bytes are appended by count because
        // raw video holds zero bytes; a pipe that cannot be opened gives an empty string.
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[65536];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }

    // "width,height,rate,frames", the frames counted by decoding them.
    static std::string probe(const fs::path& video) {
        // ffprobe prints the fields in its own order, not the order asked for, hence the frame
        // count last.
        return capture(
            "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=nb_read_frames,r_frame_rate,width,height -of csv=p=0 '" +
            video.string() + "'");
    }

    // Every frame as RGB, in order, as decoded.
    static std::string decoded(const fs::path& video) {
        // Passthrough keeps ffmpeg from repeating or dropping frames to even out the rate, so the
        // length of the result shows how many frames the file really holds.
        return capture("ffmpeg -v error -i '" + video.string() +
                       "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
    }

    // The dumped pages 1 to frames, each pixel made a scale x scale square.
    std::string dumpedPages(const fs::path& dumps, int scale) const {
        // Nearest-neighbour scaling repeats pixels without blending them, which is what allows an
        // exact comparison with the video.
        return capture("ffmpeg -v error -i '" + (dumps / "frame-%06d.png").string() + "' -vf scale=iw*" +
                       std::to_string(scale) + ":ih*" + std::to_string(scale) +
                       ":flags=neighbor -f rawvideo -pix_fmt rgb24 -");
    }

    // The list that --dump takes: 3 gives "1,2,3".
    static std::string frameList(int frames) {
        std::string list;
        for (int k = 1; k <= frames; ++k) list += (k > 1 ? "," : "") + std::to_string(k);
        return list;
    }
};

TEST_F(FlightVideoTest, EveryFrameDecodesToItsDumpedPageScaledAtTheFlightsRate) {
    const std::string towers = TARNWICK_SOURCE_DIR "/scripts/worlds/towers.world";
    LoadedWorld world;
    std::string why;
    ASSERT_TRUE(loadWorldFile(towers, world, why)) << why;
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> options;
        const char* expected;  // what ffprobe finds
    };
    // The first case pins the defaults: 320 by 200 at scale 4 is 1280 by 800, at 60 frames per
    // second. A rate in the recording's first line replaces the 60; an unpaced recording keeps it.
    const Case cases[] = {
        {"a script, at 60 and the default scale", flight, {}, "1280,800,60/1,48\n"},
        {"a recording at its own rate, scaled by 2",
         std::string("# tarnwick 1.0.0, 30 frames per second\n") + flight,
         {"--video-scale", "2"},
         "640,400,30/1,48\n"},
        {"a script in another world", flight, {"--world", towers}, "1280,800,60/1,48\n"},
        {"a recording that names its world, unpaced",
         "# tarnwick 1.0.0, unpaced\n" + worldLine(world.identity) + flight,
         {"--world", towers, "--video-scale", "1"},
         "320,200,60/1,48\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path video = dir / "flight.webm";
        const fs::path dumps = dir / "dumps";
        // The cases share one folder, so the last case's pages must go or they could stand in for
        // pages this run failed to write.
        fs::remove_all(dumps);
        // One run writes both the video and the dumps, so the two sides compared come from the
        // same flight.
        std::vector<std::string> args = {write("flight.txt", c.script), "--video", video.string(), "--dump",
                                         frameList(flightFrames),       "--out",   dumps.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run(args), 0) << errorText;
        EXPECT_EQ(probe(video), c.expected);
        // atoi stops at the first comma, so "1280,800,60/1,48" gives 1280, and 1280 / 320 is scale
        // 4.
        const int scale = std::atoi(std::string(c.expected).c_str()) / 320;
        const std::string pictures = decoded(video);
        const std::string pages = dumpedPages(dumps, scale);
        // Three bytes a pixel: at scale 4, 1280 * 800 * 3 = 3072000 bytes a frame.
        const size_t frameBytes = static_cast<size_t>(320 * scale) * 200 * scale * 3;
        // Both sizes must hold before the slicing below, whose offsets count on 48 whole frames in
        // each string.
        ASSERT_EQ(pictures.size(), frameBytes * flightFrames);
        ASSERT_EQ(pages.size(), pictures.size());
        // The first and last pages differ, so a video of one repeated page
        // would not pass.
        EXPECT_NE(pages.substr(0, frameBytes), pages.substr(pages.size() - frameBytes));
        for (int k = 0; k < flightFrames; ++k) {
            // Compared as a truth value so that a failure names the frame instead of printing
            // megabytes of pixels.
            ASSERT_TRUE(pictures.compare(k * frameBytes, frameBytes, pages, k * frameBytes, frameBytes) == 0)
                << "frame " << k + 1 << " differs from its page";
        }
    }
}

TEST_F(FlightVideoTest, TheStandardOutputTakesTheSameFile) {
    const std::string script = write("flight.txt", flight);
    const fs::path video = dir / "flight.webm";
    ASSERT_EQ(run({script, "--video", video.string(), "--video-scale", "1"}), 0) << errorText;
    ASSERT_EQ(run({script, "--video", "-", "--video-scale", "1"}), 0) << errorText;
    // The file and the output come from separate runs, so this also needs the encoding to repeat
    // byte for byte and nothing else to be printed among the video's bytes.
    EXPECT_EQ(output, read(video));
}

TEST_F(FlightVideoTest, AFolderThatCannotTakeTheFileIsOneLineAndStatusThreeBeforeAnyFlight) {
    const std::string script = write("flight.txt", flight);
    // The folder "missing" is never created, so the file cannot be opened.
    const fs::path video = dir / "missing" / "flight.webm";
    // With --trace a flown flight would print lines, so an empty output shows that the run stopped
    // before the first frame.
    EXPECT_EQ(run({script, "--video", video.string(), "--trace"}), 3);
    EXPECT_TRUE(output.empty()) << "the flight was flown: " << output.substr(0, 80);
    EXPECT_EQ(errorText.rfind("tarnwick-replay: ", 0), 0u) << errorText;
    EXPECT_NE(errorText.find(video.string()), std::string::npos) << errorText;
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(errorText.find('\n'), errorText.size() - 1) << errorText;
    EXPECT_FALSE(fs::exists(video));
}

}  // namespace
}  // namespace tarnwick::replay
