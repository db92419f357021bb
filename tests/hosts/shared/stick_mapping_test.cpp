#include "hosts/shared/stick_mapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarnwick {
namespace {

TEST(StickMapping, ControllerAxisRestsInTheInnerThirdAndReachesTheEnds) {
    struct Case {
        int16_t value;
        int reading;
    };
    // clang-format off
    constexpr Case cases[] = {
        {0, 75},       {-32768, 0},  {-32767, 0}, {32767, 150},
        {10922, 100},  {-10922, 50},  // a third of the travel still reads as rest
        {11400, 101},  {-11400, 49},  // just past it counts as pushed
        {-1, 75},      {200, 75},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(controllerAxisReading(c.value), c.reading) << c.value;
}

TEST(StickMapping, UnitAxisFollowsTheSameMapping) {
    struct Case {
        double value;
        int reading;
    };
    // clang-format off
    const Case cases[] = {
        {0.0, 75},    {-1.0, 0},     {1.0, 150},
        {1.0 / 3, 100}, {-1.0 / 3, 50},  // the inner third is rest here too
        {0.35, 101},  {-0.35, 49},
        {-1.5, 0},    {2.0, 150},    // past the ends: held at the ends
        {std::numeric_limits<double>::quiet_NaN(), 75},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(unitAxisReading(c.value), c.reading) << c.value;
}

}  // namespace
}  // namespace tarnwick
