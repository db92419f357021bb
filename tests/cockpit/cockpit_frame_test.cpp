#include "cockpit/cockpit_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cockpit/horizon.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel.h"
#include "support/picture.h"

namespace tarnwick {
namespace {

class CockpitFrame : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        display.setMode();
    }

    // A page holding only the horizon's attributes, as the frame finds it
    // when no face is visible.
    void horizon(int16_t bank, int16_t pitch) {
        display.clearPage();
        drawHorizonByFills(display, queue, tables, bank, pitch);
    }

    int at(int x, int y) const { return readPixel(display, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

    AngleTables tables;
    RasterDisplay display;
    FillQueue queue;
};

// Where a pixel centre lies relative to the ideal outline: inside or
// outside the window, and how far from the nearest side.
struct Placement {
    bool inside;
    double distance;
};

Placement placeOf(int x, int y) {
    bool inside = false;
    double distance = 1e9;
    for (std::size_t i = 0; i < frameOutline.size(); ++i) {
        const PixelPoint a = frameOutline[i];
        const PixelPoint b = frameOutline[(i + 1) % frameOutline.size()];
        if ((a.y > y) != (b.y > y)) {
            const double crossX = a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossX) inside = !inside;
        }
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        distance = std::min(distance, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
    }
    return {inside, distance};
}

TEST(CockpitFrameStruts, EndPointsOfTheInnerAndOuterPasses) {
    struct Case {
        int16_t c;
        LineEnds upperLeft, upperRight, lowerLeft, lowerRight;
    };
    // clang-format off
    const Case cases[] = {
        {1, {{31, 0}, {131, 130}}, {{289, 0}, {189, 130}}, {{131, 130}, {9, 160}}, {{189, 130}, {311, 160}}},
        {7, {{37, 0}, {137, 130}}, {{283, 0}, {183, 130}}, {{137, 130}, {15, 160}}, {{183, 130}, {305, 160}}},
    };
    // clang-format on
    const auto same = [](const LineEnds& a, const LineEnds& b) {
        return a.from.x == b.from.x && a.from.y == b.from.y && a.to.x == b.to.x && a.to.y == b.to.y;
    };
    for (const Case& c : cases) {
        const StrutPass pass = strutPass(c.c);
        EXPECT_TRUE(same(pass.upperLeft, c.upperLeft)) << c.c;
        EXPECT_TRUE(same(pass.upperRight, c.upperRight)) << c.c;
        EXPECT_TRUE(same(pass.lowerLeft, c.lowerLeft)) << c.c;
        EXPECT_TRUE(same(pass.lowerRight, c.lowerRight)) << c.c;
    }
}

TEST(CockpitFrameStruts, CrossbarRowsAreQuarterStepsAbove130) {
    struct Case {
        int16_t c;
        float row;
    };
    constexpr Case cases[] = {{1, 129.75f}, {2, 129.5f}, {5, 128.75f}, {6, 128.5f}, {7, 128.25f}};
    for (const Case& c : cases) {
        const StrutPass pass = strutPass(c.c);
        EXPECT_EQ(pass.crossbarFrom.x, 130.0f);
        EXPECT_EQ(pass.crossbarTo.x, 190.0f);
        EXPECT_EQ(pass.crossbarFrom.y, c.row) << c.c;
        EXPECT_EQ(pass.crossbarTo.y, c.row) << c.c;
    }
}

TEST_F(CockpitFrame, CrossbarIsThreeRowsThickFrom128To130) {
    horizon(0, 0);
    drawCockpitFrame(display, queue, FrameOverlay{}, wholePage);
    // clang-format off
    const Picture expected = {
        "eeeee",
        "eeeee",
        ".....",
        ".....",
        ".....",
        "eeeee",
        "eeeee",
    };
    // clang-format on
    EXPECT_EQ(readPicture(display, 158, 126, 5, 7), expected);
}

TEST_F(CockpitFrame, EachStrutIsABandOfTwoLinesAGapOfTwoAndThreeLines) {
    horizon(0, 0);
    drawCockpitFrame(display, queue, FrameOverlay{}, wholePage);
    // Row 100 crosses the upper part of both struts inside the window.
    std::vector<int> left, right;
    for (int x = 20; x < 300; ++x) {
        if (at(x, 100) == 0) (x < 160 ? left : right).push_back(x);
    }
    ASSERT_EQ(left.size(), 5u);
    ASSERT_EQ(right.size(), 5u);
    const int leftOffsets[] = {1, 2, 5, 6, 7};   // c, left to right
    const int rightOffsets[] = {7, 6, 5, 2, 1};  // c, left to right
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(left[i] - left[0], leftOffsets[i] - 1) << i;
        EXPECT_EQ(right[i] - right[0], 7 - rightOffsets[i]) << i;
    }
}

TEST_F(CockpitFrame, SurroundCoversEverythingOutsideTheClosedOutline) {
    struct Attitude {
        int16_t bank, pitch;
    };
    constexpr Attitude attitudes[] = {{0, 0}, {14, 19}, {346, 348}, {6, 5}};
    for (const Attitude& attitude : attitudes) {
        horizon(attitude.bank, attitude.pitch);
        drawCockpitFrame(display, queue, FrameOverlay{}, wholePage);
        for (int y = 0; y < pageHeight; ++y) {
            for (int x = 0; x < pageWidth; ++x) {
                const Placement place = placeOf(x, y);
                if (place.distance <= 1.5) continue;
                const int pixel = at(x, y);
                if (place.inside) {
                    // The view survives; only the struts (0) cross it.
                    ASSERT_TRUE(pixel == 13 || pixel == 14 || pixel == 0) << x << "," << y;
                } else {
                    ASSERT_EQ(pixel, 0) << x << "," << y;
                }
            }
        }
        // Away from the struts the window still shows the horizon: the fill
        // did not leak in.
        constexpr PixelPoint views[] = {{160, 60}, {60, 100}, {260, 100}, {160, 150}, {20, 170}, {300, 170}};
        for (const PixelPoint& p : views) {
            const int pixel = at(p.x, p.y);
            EXPECT_TRUE(pixel == 13 || pixel == 14) << p.x << "," << p.y;
        }
        // The outline keeps 15, except where a strut crosses it: the left
        // strut's outer band covers the first corner (59, 29) and (60, 29).
        for (std::size_t i = 1; i < frameOutline.size(); ++i) {
            const PixelPoint corner = frameOutline[i];
            EXPECT_EQ(at(corner.x, corner.y), 15) << corner.x << "," << corner.y;
        }
        EXPECT_EQ(at(61, 29), 15);
    }
}

TEST_F(CockpitFrame, SecondSeedCoversTheLowerSurroundWhenBlackRunsCutTheSideStrips) {
    horizon(0, 0);
    // Black runs across both narrow strips beside the window, as a face edge
    // in 0 can leave them: the fill from the top stops at them.
    for (int x = 0; x <= 8; ++x) display.drawing()[pixelIndex(x, 120)] = 0;
    for (int x = 311; x < pageWidth; ++x) display.drawing()[pixelIndex(x, 120)] = 0;
    drawCockpitFrame(display, queue, FrameOverlay{}, wholePage);
    for (int y = 121; y < pageHeight; ++y) {
        for (int x : {0, 4, 8, 311, 315, 319}) ASSERT_EQ(at(x, y), 0) << x << "," << y;
    }
    for (int x = 0; x < pageWidth; ++x) ASSERT_EQ(at(x, 199), 0) << x;
}

}  // namespace
}  // namespace tarnwick
