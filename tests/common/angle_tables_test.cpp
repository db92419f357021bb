/*
 * Builds the sine, cosine and tangent tables once and compares chosen entries with exact bit
 * patterns, so that a change in how the angles are rounded cannot slip through.
 */
#include "common/angle_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace tarnwick {
namespace {

// Entries that an exact pi or exact degree identities would get wrong,
// compared to the bit.
TEST(AngleTables, EntriesFollowTheSinglePrecisionPi) {
    AngleTables t;
    buildAngleTables(t);
    // Single-precision pi is slightly larger than pi, so 90 degrees lands just past the quarter
    // turn: the cosine is -4.371139e-8 and the tangent its huge negative inverse. At 270 degrees
    // the overshoot is three times as large, and the tangent about a third.
    struct Case {
        const char* name;
        float value;
        uint32_t bits;
    };
    // clang-format off
    const Case cases[] = {
        {"sin 0", t.sinTable[0], 0x00000000}, {"cos 0", t.cosTable[0], 0x3F800000},
        {"tan 0", t.tanTable[0], 0x00000000}, {"tan 45", t.tanTable[45], 0x3F800000},
        {"sin 30", t.sinTable[30], 0x3F000000},       // 0.5
        {"cos 60", t.cosTable[60], 0x3EFFFFFF},       // 0.49999997
        {"cos 300", t.cosTable[300], 0x3F000002},     // 0.50000012
        {"cos 90", t.cosTable[90], 0xB33BBD2E},       // -4.371139e-8
        {"sin 90", t.sinTable[90], 0x3F800000},
        {"sin 180", t.sinTable[180], 0xB3BBBD2E},     // -8.742278e-8
        {"cos 180", t.cosTable[180], 0xBF800000},
        {"sin 360", t.sinTable[360], 0x343BBD2E},     // 1.7484555e-7
        {"cos 360", t.cosTable[360], 0x3F800000},
        {"tan 90", t.tanTable[90], 0xCBAE8A4A},       // -22877332
        {"tan 270", t.tanTable[270], 0xCAE8B863},     // -7625777.5
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(std::bit_cast<uint32_t>(c.value), c.bits) << c.name;
    // The same two entries again as decimal values, which ties the bit patterns above to readable
    // numbers.
    EXPECT_EQ(t.tanTable[90], -22877332.0f);
    EXPECT_EQ(t.tanTable[270], -7625777.5f);
}

}  // namespace
}  // namespace tarnwick
