#include "common/conversions.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(Conversions, RoundTo16TiesToEvenAndSaturates) {
    struct Case { double in; int16_t out; };
    constexpr Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49999, 0}, {129.75, 130},
        {32767.4, 32767}, {32767.5, 32767}, {40000.0, 32767}, {-32768.5, -32768}, {-1e9, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTo16(c.in), c.out) << c.in;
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
