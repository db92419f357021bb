// Every frame of a long scripted flight against pictures kept from the
// straightforward drawing steps, the rule every faster path must match: a
// change that moves a single pixel of any frame fails here.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "hosts/shared/loaded_world.h"
#include "support/scripted_flight.h"
#include "world/world_data.h"
#include "world/world_printing.h"

namespace tarnwick {
namespace {

constexpr uint64_t fnvOffset = 14695981039346656037ull;
constexpr uint64_t fnvPrime = 1099511628211ull;

uint64_t hashPage(uint64_t hash, const Page& page) {
    for (uint8_t attribute : page) hash = (hash ^ attribute) * fnvPrime;
    return hash;
}

// The running hash of all pages shown so far, taken after every
// checkpointSpacing frames and after the last one, so a failure tells in
// which stretch of the flight the first changed frame lies.
constexpr int checkpointSpacing = 250;
constexpr int64_t worldTourFrames = 4521;
// clang-format off
constexpr uint64_t worldTourCheckpoints[] = {
    0x11fb0a8ad12ca61dull,
    0x2c9c3af6bb71eff2ull,
    0xbf2d177b3ad5f321ull,
    0xab421f3153614ff4ull,
    0xcf33fcb5a082905dull,
    0x3ff2bec5cc492c9full,
    0xec2932bff308423aull,
    0xf9bdc304aa11bf33ull,
    0xdbb3a9b7a02714a9ull,
    0xec3dc356756a1389ull,
    0x239d14e2e753b2f4ull,
    0x4b124b0c5a25abc4ull,
    0x74a3004d1a75c015ull,
    0x16e92a714a79a0fcull,
    0xf2baf407c6df86caull,
    0x38f6bad7373e2a82ull,
    0x524f6062b08eb5c5ull,
    0x036c6b27b13b1a2full,
    0xc604993e20585a23ull,
};
// clang-format on

std::string listed(const std::vector<uint64_t>& values) {
    std::string text;
    char line[40];
    for (uint64_t v : values) {
        std::snprintf(line, sizeof line, "    0x%016" PRIx64 "ull,\n", v);
        text += line;
    }
    return text;
}

// Flies the world tour in world, checking every frame's picture.
void expectTheRecordedPictures(std::span<const int32_t> world) {
    testing::ScriptedFlight flight(testing::flightScript("world-tour.txt"), world);
    ASSERT_TRUE(flight.startUp());
    uint64_t hash = fnvOffset;
    int64_t frames = 0;
    std::vector<uint64_t> checkpoints;
    bool flying = true;
    while (flying) {
        flying = flight.runFrame();
        ++frames;
        // The swap at the end of the frame has just shown the page drawn.
        hash = hashPage(hash, flight.program().display.shown());
        if (frames % checkpointSpacing == 0 || !flying) checkpoints.push_back(hash);
    }
    ASSERT_EQ(frames, worldTourFrames);
    const std::vector<uint64_t> recorded(std::begin(worldTourCheckpoints), std::end(worldTourCheckpoints));
    for (size_t i = 0; i < checkpoints.size() && i < recorded.size(); ++i) {
        if (checkpoints[i] != recorded[i]) {
            // The whole list, for a change of picture that is meant: it
            // replaces worldTourCheckpoints in the same commit.
            ADD_FAILURE() << "a frame from " << i * checkpointSpacing + 1 << " to "
                          << std::min<int64_t>((i + 1) * checkpointSpacing, frames)
                          << " differs from the recorded picture; hashes taken:\n"
                          << listed(checkpoints);
            break;
        }
    }
    EXPECT_EQ(checkpoints.size(), recorded.size()) << "hashes taken:\n" << listed(checkpoints);
}

TEST(FramePictures, EveryFrameOfTheWorldTourShowsTheRecordedPicture) { expectTheRecordedPictures(worldData()); }

// A world file holding the built-in world, read as any world file is,
// makes the same program: every picture of the tour the same.
TEST(FramePictures, TheBuiltInWorldReadFromAFileShowsTheSamePictures) {
    const std::string text = "# the built-in world, as a player would start from it\n" + commentedWorld(worldData());
    MemorySource source(text);
    LoadedWorld world;
    std::string error;
    ASSERT_TRUE(loadWorld(source, "built-in.world", world, error)) << error;
    ASSERT_FALSE(world.values.empty());
    expectTheRecordedPictures(world.values);
}

}  // namespace
}  // namespace tarnwick
