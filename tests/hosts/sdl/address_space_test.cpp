#include "hosts/sdl/address_space.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarnwick::sdl {
namespace {

constexpr uint64_t kilobyte = 1024;
constexpr uint64_t stack = 8 * 1024 * kilobyte;

struct SpaceCase {
    uint64_t limitKilobytes;  // as ulimit -v gives it
    unsigned processors;
    bool room;
};

// Faults measured under Xvfb with Mesa's software GL: up to 2.4 GB on 15
// processors, up to 0.9 GB on 4; 3 GB on 15 worked.
// clang-format off
constexpr SpaceCase spaceCases[] = {
    {2'000'000, 15, false}, {2'420'000, 15, false}, {3'000'000, 15, true},
    {900'000, 4, false},    {1'600'000, 4, true},   {4'700'000, 32, false},
};
// clang-format on

TEST(AddressSpace, LeavesRoomForOpenGlAboveEveryMeasuredFault) {
    for (const SpaceCase& c : spaceCases) {
        SCOPED_TRACE(::testing::Message() << c.limitKilobytes << " KB, " << c.processors << " processors");
        EXPECT_EQ(leavesRoomForOpenGl(c.limitKilobytes * kilobyte, c.processors, stack), c.room);
    }
}

}  // namespace
}  // namespace tarnwick::sdl
