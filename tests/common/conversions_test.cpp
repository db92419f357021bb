#include "common/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

TEST(Conversions, RoundTo16TiesToEvenAndSaturates) {
    struct Case {
        double in;
        int16_t out;
    };
    // clang-format off
    constexpr Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49999, 0}, {129.75, 130},
        {32767.4, 32767}, {32767.5, 32767}, {40000.0, 32767}, {-32768.5, -32768}, {-1e9, -32768},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(roundTo16(c.in), c.out) << c.in;
}

// The shortcut below 2^51 and the library call above it agree with the
// library everywhere, halves and the switch between them included.
TEST(Conversions, RoundTiesEvenMatchesTheLibraryAtEveryMagnitude) {
    const double twoTo51 = std::ldexp(1.0, 51);
    // clang-format off
    const double values[] = {
        0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, 1e-300, -1e-300, 4503599627370495.5,
        twoTo51 - 0.5, twoTo51 - 1.5, twoTo51, twoTo51 + 1, -twoTo51 + 0.5, std::ldexp(1.0, 52) + 1,
        1e300, -1e300, std::numeric_limits<double>::infinity(),
    };
    // clang-format on
    for (double v : values) EXPECT_EQ(roundTiesEven(v), std::nearbyint(v)) << v;
    EXPECT_TRUE(std::isnan(roundTiesEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundTo16(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The bounded roundings skip the magnitude and NaN tests; inside their range
// they must give what the general ones give, at every tie and at both
// saturation limits of the 16-bit one, and so must the ones that keep the
// result in a double (a zero without its sign).
TEST(Conversions, BoundedRoundingsMatchTheGeneralOnesInsideTheirRange) {
    const double limit = std::ldexp(1.0, 30);
    // clang-format off
    const double values[] = {
        0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994,
        1e-300, 129.75, -129.75, 32766.5, 32767.0, 32767.4, 32767.5, 32768.0, 32768.5, 40000.0,
        -32767.5, -32768.0, -32768.4, -32768.5, -32769.0, -32769.5, -40000.0, 6553600.0,
        -6553600.5, 1073741823.5, -1073741823.5, limit - 1, -(limit - 1),
    };
    // clang-format on
    for (double v : values) {
        EXPECT_EQ(roundBoundedTo16(v), roundTo16(v)) << v;
        EXPECT_EQ(roundBoundedTo32(v), roundTo32(v)) << v;
        EXPECT_EQ(roundBoundedTo16InDouble(v), static_cast<double>(roundTo16(v))) << v;
        EXPECT_EQ(roundBoundedInDouble(v), static_cast<double>(roundTo32(v))) << v;
        EXPECT_FALSE(std::signbit(roundBoundedInDouble(v)) && roundBoundedInDouble(v) == 0.0) << v;
    }
}

TEST(Conversions, Wrap16IsModulo65536) {
    EXPECT_EQ(wrap16(32764 + 84), -32688);
    EXPECT_EQ(wrap16(-32768 - 1), 32767);
    EXPECT_EQ(wrap16(65536 + 5), 5);
}

TEST(Conversions, RoundTo32TiesToEvenAndSaturates) {
    EXPECT_EQ(roundTo32(7500.5), 7500);
    EXPECT_EQ(roundTo32(270000.0), 270000);
    EXPECT_EQ(roundTo32(3e9), 2147483647);
    EXPECT_EQ(roundTo32(-3e9), -2147483647 - 1);
}

}  // namespace
}  // namespace tarnwick
