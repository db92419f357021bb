#include "render/insert_by_depth.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/frame_tables.h"
#include "render/scene_pass.h"
#include "world/world_tables.h"

namespace tarnwick {
namespace {

// Enters ScreenFaces 1, 2, ... with the given depths and returns DepthOrder
// up to and including the end marker.
std::vector<int16_t> orderAfter(const std::vector<int16_t>& depths) {
    WorldTables world;
    FrameTables frame;
    sizeTables(world, frame);
    frame.depthOrder.assign(frame.depthOrder.size(), 77);  // stale entries of earlier frames
    startFaceList(frame);
    for (int16_t depth : depths) {
        const int16_t s = ++frame.visibleFaceCount;
        frame.screenFaces[s].depth = depth;
        insertByDepth(frame, s);
    }
    return std::vector<int16_t>(frame.depthOrder.begin() + 1, frame.depthOrder.begin() + frame.visibleFaceCount + 2);
}

TEST(InsertByDepth, KeepsFarToNearWithTheEndMarkerLast) {
    struct Case {
        std::vector<int16_t> depths;
        std::vector<int16_t> order;
    };
    // clang-format off
    const Case cases[] = {
        {{}, {0}},
        {{50, 80, 50}, {2, 3, 1, 0}},  // of equal depths the later stands first
        {{10, 20, 30}, {3, 2, 1, 0}},
        {{30, 20, 10}, {1, 2, 3, 0}},
        // A centre behind the eye stops at the end marker, and goes in front
        // of any negative depth not greater than its own.
        {{-5}, {1, 0}},
        {{50, -5, 80}, {3, 1, 2, 0}},
        {{50, -5, 80, -3}, {3, 1, 4, 2, 0}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(orderAfter(c.depths), c.order);
}

}  // namespace
}  // namespace tarnwick
