/*
 * Draws the instrument panel on a raster page and checks single pixels, dial extents and the
 * captured strip as a whole. The fixture prepares the angle tables, display mode and four dials;
 * each test then calls buildPanel, which draws the dials and captures the strip into the image,
 * before any drawPanel, which puts that image back and adds the needle for a view basis. All
 * drawing goes to one display, so what a test leaves on the page matters to its next step.
 */
#include "cockpit/instrument_panel.h"

#include <gtest/gtest.h>

#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "common/illegal_function_call.h"
#include "drawing/fill_queue.h"
#include "drawing/image.h"
#include "drawing/pixel.h"
#include "flight/flight_state.h"
#include "render/view_transform.h"
#include "support/picture.h"
#include "world/world_tables.h"

namespace tarnwick {
namespace {

class InstrumentPanel : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        display.setMode();
        // The built-in dials, so the panel does not depend on the loader.
        world.dialCount = 4;
        // Each entry gives centre x, centre y, radius and colour, and the dials count from 1. Dial
        // 1 therefore spans 100 - 19 = 81 to 119 across.
        world.dials[1] = {100, 180, 19, 2};
        world.dials[2] = {150, 180, 19, 2};
        world.dials[3] = {200, 185, 10, 3};
        world.dials[4] = {230, 185, 10, 3};
    }

    // Only the heading differs from a default flight state. The angle tables must already be
    // built, which SetUp sees to.
    ViewBasis basisAt(int16_t heading) const {
        FlightState flight;
        flight.heading = heading;
        return takeViewBasis(tables, flight);
    }

    int at(int x, int y) const { return readPixel(display, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

    // The panel's right and bottom edges belong to the strip, hence the + 1 when they are turned
    // into a width and height.
    Picture strip() const {
        return readPicture(display, panelLeft, panelTop, panelRight - panelLeft + 1, panelBottom - panelTop + 1);
    }

    AngleTables tables;
    RasterDisplay display;
    FillQueue queue;
    WorldTables world;
    PanelImage panel{};
};

// Starts inside out, so the first pixel found sets all four edges; a dial with no pixels keeps -1
// on the right and fails.
struct Box {
    int left = 1000, top = 1000, right = -1, bottom = -1;
};

TEST_F(InstrumentPanel, DialRimsSpanTheirRadiusAndStayInsideTheStrip) {
    buildPanel(display, world, tables, panel);
    Box boxes[5];
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            const int pixel = at(x, y);
            if (pixel == 0) continue;
            // Must hold before the pixel is given to a dial: the splits at x = 125 and x = 215 lie
            // in the gaps between rims (119 to 131 and 210 to 220).
            ASSERT_TRUE(x >= panelLeft && x <= panelRight && y >= panelTop && y <= panelBottom) << x << "," << y;
            // Dials 1 and 2 are colour 2, dials 3 and 4 colour 3.
            const int dial = pixel == 2 ? (x < 125 ? 1 : 2) : (x < 215 ? 3 : 4);
            Box& box = boxes[dial];
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    struct Expected {
        int left, top, right, bottom;
    };
    // clang-format off
    constexpr Expected expected[] = {
        {}, {81, 161, 119, 199}, {131, 161, 169, 199}, {190, 175, 210, 195}, {220, 175, 240, 195},
    };
    // clang-format on
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(boxes[i].left, expected[i].left) << "dial " << i;
        EXPECT_EQ(boxes[i].top, expected[i].top) << "dial " << i;
        EXPECT_EQ(boxes[i].right, expected[i].right) << "dial " << i;
        EXPECT_EQ(boxes[i].bottom, expected[i].bottom) << "dial " << i;
    }
}

TEST_F(InstrumentPanel, DialHasItsCentreDotAndTicksEvery20DegreesInsideTheRim) {
    buildPanel(display, world, tables, panel);
    // Dial 2: centre (150, 180), ticks on radius 15. Angle 0 lies below the
    // centre, 90 to its right.
    EXPECT_EQ(at(150, 180), 2);
    EXPECT_EQ(at(150, 195), 2);  // tick at 0
    EXPECT_EQ(at(150, 165), 2);  // tick at 180
    EXPECT_EQ(at(155, 194), 2);  // tick at 20: (155.13, 194.10)
    // 15 * sin 10 = 2.60 and 15 * cos 10 = 14.77, so that tick would round to (153, 195).
    EXPECT_EQ(at(153, 195), 0);  // where a tick at 10 would be
    EXPECT_EQ(at(150, 194), 0);  // nothing between tick and centre
}

TEST_F(InstrumentPanel, CaptureTakesWhatThePageAlreadyHeld) {
    // The page is not cleared first: title text left in the strip is kept.
    display.drawing()[pixelIndex(90, 170)] = 15;
    buildPanel(display, world, tables, panel);
    // With the page cleared, the 15 can only come back out of the captured image.
    display.clearPage();
    drawPanel(display, panel, world, basisAt(0));
    EXPECT_EQ(at(90, 170), 15);
    EXPECT_EQ(at(100, 199), 2);  // a rim dot of dial 1
}

TEST_F(InstrumentPanel, NothingDrawnInTheStripSurvivesThePanel) {
    buildPanel(display, world, tables, panel);
    drawPanel(display, panel, world, basisAt(90));
    const Picture clean = strip();

    display.clearPage();
    drawHorizonByFills(display, queue, tables, 14, 19);
    drawCockpitFrame(display, queue, FrameOverlay{}, wholePage);
    // Same heading as the reference, so the needles agree and a difference can only be horizon or
    // frame showing through.
    drawPanel(display, panel, world, basisAt(90));
    EXPECT_EQ(strip(), clean);
    // Outside the strip the frame is untouched.
    EXPECT_EQ(at(panelLeft - 1, 150), 14);  // the view inside the window
    EXPECT_EQ(at(panelLeft - 1, 170), 0);   // the surround
}

// Half of radius 19 is 9.5: the end lies 10 pixels off along an axis, and 7 each way at 45 degrees
// (9.5 * 0.707 = 6.72). Heading 90 points left, although the dial's angle 90 is on the right.
TEST_F(InstrumentPanel, NeedleEndsHalfTheRadiusFromTheCentreOppositeTheHeading) {
    struct NeedleCase {
        int16_t heading;
        int x, y;
    };
    // clang-format off
    constexpr NeedleCase needleCases[] = {
        {0, 150, 170}, {45, 143, 173}, {90, 140, 180}, {180, 150, 190}, {270, 160, 180}, {360, 150, 170},
    };
    // clang-format on
    buildPanel(display, world, tables, panel);
    for (const NeedleCase& c : needleCases) {
        // No clearing between headings: the panel image has to wipe the previous needle, or its
        // end could be taken for this one's.
        drawPanel(display, panel, world, basisAt(c.heading));
        // The needle pixel farthest from the centre is its end.
        int farthest = -1, endX = 0, endY = 0;
        for (int y = panelTop; y <= panelBottom; ++y) {
            for (int x = panelLeft; x <= panelRight; ++x) {
                if (at(x, y) != needleAttribute) continue;
                const int d = (x - 150) * (x - 150) + (y - 180) * (y - 180);
                // Strictly greater, so of equally distant pixels the first in row order is kept.
                if (d > farthest) farthest = d, endX = x, endY = y;
            }
        }
        EXPECT_EQ(at(150, 180), needleAttribute) << c.heading;
        EXPECT_EQ(endX, c.x) << "heading " << c.heading;
        EXPECT_EQ(endY, c.y) << "heading " << c.heading;
    }
}

TEST_F(InstrumentPanel, Heading360DrawsTheSameNeedleAs0) {
    buildPanel(display, world, tables, panel);
    display.clearPage();
    drawPanel(display, panel, world, basisAt(0));
    const Picture atZero = strip();
    drawPanel(display, panel, world, basisAt(360));
    EXPECT_EQ(strip(), atZero);
}

}  // namespace
}  // namespace tarnwick
