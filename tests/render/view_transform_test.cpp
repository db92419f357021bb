/*
 * Checks the way from a world offset to a screen point. The fixture builds the angle tables,
 * takeViewBasis picks the sines and cosines for a flight's angles, toView turns an offset into
 * view coordinates and depth, and the two projections turn those into screen positions. The
 * expected numbers pin down rounding, saturation and order of operations.
 */
#include "render/view_transform.h"

#include <gtest/gtest.h>

#include "common/angle_tables.h"
#include "flight/flight_state.h"
#include "support/reference_view.h"

namespace tarnwick {
namespace {

class ViewTransform : public ::testing::Test {
protected:
    ViewTransform() { buildAngleTables(tables); }

    // Angles are whole degrees that index the tables directly, so a tilt of -10 is passed as 350.
    ViewBasis basis(int16_t heading, int16_t bank, int16_t pitch) const {
        FlightState flight;
        flight.heading = heading;
        flight.bankAngle = bank;
        flight.pitchAngle = pitch;
        return takeViewBasis(tables, flight);
    }

    AngleTables tables;
};

TEST_F(ViewTransform, BasisIsCopiedFromTheTables) {
    const ViewBasis b = basis(90, 10, 350);
    // Compared with the table entry, not 0: a cosine computed from a rounded pi need not vanish
    // exactly at 90.
    EXPECT_EQ(b.cosHeading, tables.cosTable[90]);
    EXPECT_EQ(b.sinHeading, 1.0f);
    EXPECT_EQ(b.cosBank, tables.cosTable[10]);
    EXPECT_EQ(b.sinBank, tables.sinTable[10]);
    EXPECT_EQ(b.cosPitch, tables.cosTable[350]);
    EXPECT_EQ(b.sinPitch, tables.sinTable[350]);
}

TEST_F(ViewTransform, EachStepRoundsBeforeTheNext) {
    // Heading turns x and z, then bank x and y, then pitch y and z. At heading 90 the offset
    // (1000, -50, -400) gives x = 400 and z = 1000, with y untouched. A depth of 0 becomes 1
    // because the projections divide by it.
    struct Case {
        int16_t heading, bank, pitch;
        int16_t dx, dy, dz;
        int16_t viewX, viewY, depth;
    };
    // clang-format off
    constexpr Case cases[] = {
        {0, 0, 0, 0, 0, 100, 0, 0, 100},
        {90, 0, 0, 0, 0, 100, -100, 0, 1},      // z1 rounds to 0, and depth 0 becomes 1
        {0, 10, 0, 100, 0, 200, 98, -17, 200},  // y2 = -17.36 rounds before it is used
        {0, 0, 10, 0, 0, 200, 0, 35, 197},      // looking down: the point rises
        {0, 0, 0, 0, 0, -100, 0, 0, -100},      // behind the eye the depth stays negative
        {90, 0, 0, 1000, -50, -400, 400, -50, 1000},
        // Intermediates past 16 bits saturate before the next step uses them.
        {45, 0, 0, 32767, 0, 32767, 0, 0, 32767},        // z1 = 46339.6
        {45, 0, 0, -32768, 0, 32767, -32768, 0, -1},     // x1 = -46340.3
        {0, 45, 0, 32767, 32767, 100, 32767, 0, 100},    // x2 = 46339.6
    };
    // clang-format on
    for (const Case& c : cases) {
        const testing::ViewPoint p = testing::toView(basis(c.heading, c.bank, c.pitch), c.dx, c.dy, c.dz);
        EXPECT_EQ(p.viewX, c.viewX) << c.heading << " " << c.bank << " " << c.pitch;
        EXPECT_EQ(p.viewY, c.viewY) << c.heading << " " << c.bank << " " << c.pitch;
        EXPECT_EQ(p.depth, c.depth) << c.heading << " " << c.bank << " " << c.pitch;
    }
}

TEST_F(ViewTransform, CentreBoundsAreInclusiveAfterRoundingTiesToEven) {
    // The centre lies at x = 160 + 200 * viewX / depth and y = 100 - 200 * viewY / depth. Both 0
    // and 320 across, and 0 and 200 down, count as on screen, so a centre may land one column or
    // row past the 320 by 200 page.
    struct Case {
        int16_t viewX, viewY, depth;
        bool onScreen;
        int16_t x, y;
    };
    // clang-format off
    constexpr Case cases[] = {
        {0, 0, 100, true, 160, 100},
        {321, 0, 400, true, 320, 100},   // 160.5 -> 160
        {323, 0, 400, false, 0, 0},      // 161.5 -> 162
        {-321, 0, 400, true, 0, 100},    // -160.5 -> -160
        {0, 201, 400, true, 160, 0},     // 100.5 -> 100
        {0, -201, 400, true, 160, 200},
        {0, 203, 400, false, 0, 0},
        {-80, 40, -200, true, 240, 140},  // behind the eye, mirrored
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<ScreenPoint> p = testing::projectCentre(testing::ViewPoint{c.viewX, c.viewY, c.depth});
        ASSERT_EQ(p.has_value(), c.onScreen) << c.viewX << "," << c.viewY;
        // An off-screen centre has no point to read; the zeros in its case are fillers.
        if (!p) continue;
        EXPECT_EQ(p->x, c.x) << c.viewX << "," << c.viewY;
        EXPECT_EQ(p->y, c.y) << c.viewX << "," << c.viewY;
    }
}

TEST_F(ViewTransform, VertexFollowsItsOrderOfOperationsAndSaturates) {
    // The order shows in the second case: 23 * 200 / 80 is exactly 57.5, which would make y 42.5
    // and round to 42, but 23 / 80 has no exact binary form, so dividing first lands just off the
    // tie and gives 43. Unlike a centre, a vertex is never rejected, only clamped to 16 bits.
    struct Case {
        int16_t viewX, viewY, depth;
        int16_t x, y;
    };
    // clang-format off
    constexpr Case cases[] = {
        {1, 1, 400, 160, 100},         // 160.5 and 99.5, ties to even
        {-397, 23, 80, -832, 43},      // product first for x, quotient first for y
        {100, 0, -100, -40, 100},      // behind the eye, mirrored
        {32767, -32768, 1, 32767, 32767},
        {-200, 200, 1, -32768, -32768},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ScreenPoint p = testing::projectVertex(testing::ViewPoint{c.viewX, c.viewY, c.depth});
        EXPECT_EQ(p.x, c.x) << c.viewX << "," << c.viewY << "/" << c.depth;
        EXPECT_EQ(p.y, c.y) << c.viewX << "," << c.viewY << "/" << c.depth;
    }
}

}  // namespace
}  // namespace tarnwick
