#include "cockpit/horizon.h"

#include <gtest/gtest.h>

#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel.h"

namespace tarnwick {
namespace {

class Horizon : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        display.setMode();
    }

    int at(int x, int y) const { return readPixel(display, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

    AngleTables tables;
    RasterDisplay display;
    FillQueue queue;
};

TEST_F(Horizon, LevelViewPutsSkyAboveRow100AndGroundFromIt) {
    drawHorizon(display, queue, tables, 0, 0);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            ASSERT_EQ(at(x, y), y < 100 ? 13 : 14) << x << "," << y;
        }
    }
}

TEST_F(Horizon, OffsetsAtTheEndsOfTheFlightRanges) {
    struct Case {
        int16_t angle;
        int16_t offset;
    };
    constexpr Case bankCases[] = {{0, 0}, {14, 40}, {346, -40}, {2, 6}};
    constexpr Case pitchCases[] = {{0, 0}, {19, 69}, {348, -43}, {1, 3}};  // 1: 3.49
    for (const Case& c : bankCases) EXPECT_EQ(bankOffset(tables, c.angle), c.offset) << c.angle;
    for (const Case& c : pitchCases) EXPECT_EQ(pitchOffset(tables, c.angle), c.offset) << c.angle;
}

TEST_F(Horizon, SteepestClimbingLeftBankFillsTheTopLeftCornerAsGround) {
    // yLeft = 100 - 69 - 40 = -9, yRight = 100 - 69 + 40 = 71: the line
    // leaves the top edge near x = 36.
    drawHorizon(display, queue, tables, 14, 19);
    for (int y = 0; y < pageHeight; ++y) EXPECT_EQ(at(0, y), 14) << y;
    for (int x = 0; x <= 34; ++x) EXPECT_EQ(at(x, 0), 14) << x;
    for (int x = 40; x < pageWidth; ++x) EXPECT_EQ(at(x, 0), 13) << x;
    EXPECT_EQ(at(160, 31), 14);
    EXPECT_EQ(at(160, 30), 13);
    EXPECT_EQ(at(319, 72), 14);
    EXPECT_EQ(at(319, 69), 13);
}

TEST_F(Horizon, EveryAttitudeOfTheFlightModelSplitsEachColumnIntoSkyThenGround) {
    // Bank: even, 0 to 14 or 346 to 358. Pitch: 0 to 19 or 348 to 359.
    for (int bank = 0; bank < 360; bank += 2) {
        if (bank > 14 && bank < 346) continue;
        for (int pitch = 0; pitch < 360; ++pitch) {
            if (pitch > 19 && pitch < 348) continue;
            display.clearPage();
            drawHorizon(display, queue, tables, static_cast<int16_t>(bank), static_cast<int16_t>(pitch));
            const int crossing = 100 - pitchOffset(tables, static_cast<int16_t>(pitch));
            ASSERT_EQ(at(160, crossing), 14) << bank << "/" << pitch;
            ASSERT_EQ(at(160, crossing - 1), 13) << bank << "/" << pitch;
            // No pixel is left 0, and in every column the sky lies wholly
            // above the ground.
            for (int x = 0; x < pageWidth; ++x) {
                int y = 0;
                while (y < pageHeight && at(x, y) == 13) ++y;
                while (y < pageHeight && at(x, y) == 14) ++y;
                ASSERT_EQ(y, pageHeight) << "bank " << bank << " pitch " << pitch << " column " << x;
            }
        }
    }
}

}  // namespace
}  // namespace tarnwick
