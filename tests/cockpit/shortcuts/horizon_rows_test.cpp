/*
 * Checks that a horizon picture made by a line and two flood fills can be read off as rows and
 * written back pixel for pixel. One display holds the filled page, the other the page rebuilt from
 * the scanned rows, so the two can be compared. Fixed cases cover the lines that leave parts
 * unfilled, and random lines check that the scan accepts a page exactly when each row has at most
 * two stretches.
 */
#include "cockpit/shortcuts/horizon_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "cockpit/horizon.h"
#include "common/attributes_and_limits.h"
#include "display/raster_display.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"

namespace tarnwick {
namespace {

class HorizonRowsTest : public ::testing::Test {
protected:
    // The line and the two fills on a cleared page.
    const Page& filled(PixelPoint from, PixelPoint to) {
        fills.clearPage();
        drawLine(fills, from, to, groundAttribute);
        // The ground goes first, stopped by the line in its own attribute; the sky fill then
        // treats all that ground as its border. A short line stops nothing, so the ground runs
        // round its ends and covers the page.
        floodFill(fills, queue, groundSeed.x, groundSeed.y, groundAttribute, groundAttribute);
        floodFill(fills, queue, skySeed.x, skySeed.y, skyAttribute, groundAttribute);
        // A reference to the display's own page: the next call overwrites it.
        return fills.drawing();
    }

    // The rows scanned off the filled page and written over a page of 7,
    // or false.
    bool scanned(const Page& page) {
        // 7 is neither sky nor ground, so a pixel the rows fail to write shows up in the
        // comparison. After a false return the page is still all 7 and must not be compared.
        traces.drawing().fill(7);
        HorizonRows rows;
        if (!scanHorizonRows(page, rows)) return false;
        writeHorizonRows(traces.drawing(), rows);
        return true;
    }

    RasterDisplay fills;
    RasterDisplay traces;
    FillQueue queue;
};

// Every row sky then ground or ground then sky: the pictures the rows hold.
bool twoStretchesARow(const Page& page) {
    for (int y = 0; y < pageHeight; ++y) {
        int x = 0, stretches = 0;
        while (x < pageWidth) {
            const uint8_t a = page[pixelIndex(x, y)];
            if (a != skyAttribute && a != groundAttribute) return false;
            while (x < pageWidth && page[pixelIndex(x, y)] == a) ++x;
            ++stretches;
        }
        // A row all of one attribute counts 1 and passes; ground, sky, ground counts 3 and does
        // not.
        if (stretches > 2) return false;
    }
    return true;
}

TEST_F(HorizonRowsTest, PagesWithAPixelUnfilledOrARowOfThreeStretchesAreLeftToTheFills) {
    struct Case {
        const char* what;
        PixelPoint from, to;
        bool traced;
    };
    // clang-format off
    const Case cases[] = {
        {"level", {0, 100}, {320, 100}, true},
        {"through the top corner", {0, -9}, {320, 71}, true},
        {"wholly above the page: all ground", {0, -50}, {320, -40}, true},
        {"wholly below: the ground fill takes it all", {0, 250}, {320, 260}, true},
        {"leaving by the bottom: the sky comes round its end", {0, 120}, {320, 240}, true},
        {"through the sky seed: the rows above stay 0", {0, 10}, {320, 10}, false},
        {"through the ground seed: the rows below stay 0", {0, 190}, {320, 190}, false},
        {"above the sky seed: the rows above it stay 0", {0, 5}, {320, 5}, false},
        {"steep between the seeds: ground left, sky right", {150, -100}, {170, 300}, true},
        {"steep, both seeds right of it: the left stays 0", {100, -100}, {120, 300}, false},
        {"short, the rest of the page one piece", {100, 100}, {140, 100}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Page& expected = filled(c.from, c.to);
        // This call also rebuilds the traces page that the comparison below reads.
        ASSERT_EQ(scanned(expected), c.traced) << c.what;
        if (c.traced) {
            EXPECT_TRUE(traces.drawing() == expected) << c.what;
        }
    }
}

TEST_F(HorizonRowsTest, ScannedRowsAreTheFillsPictureAndServeWhereverThatIsTwoStretchesARow) {
    // The fixed seed repeats the same lines on each run with a given standard library.
    std::mt19937 random(1401);
    // Reaches well past the page's 200 rows, so some lines miss it altogether.
    std::uniform_int_distribution<int> row(-150, 350);
    std::uniform_int_distribution<int> column(-100, 420);
    int served = 0;
    for (int i = 0; i < 3000; ++i) {
        // Mostly horizon lines from the left edge to one past the right,
        // some from anywhere to anywhere.
        const bool spanning = i % 4 != 0;
        const PixelPoint from{static_cast<int16_t>(spanning ? 0 : column(random)), static_cast<int16_t>(row(random))};
        const PixelPoint to{static_cast<int16_t>(spanning ? 320 : column(random)), static_cast<int16_t>(row(random))};
        const Page& expected = filled(from, to);
        const bool traceServes = scanned(expected);
        // Checked in both directions: refusing a page the rows could hold fails just as accepting
        // one they cannot.
        ASSERT_EQ(traceServes, twoStretchesARow(expected)) << from.x << "," << from.y << " to " << to.x << "," << to.y;
        if (!traceServes) continue;
        ++served;
        ASSERT_TRUE(traces.drawing() == expected) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
    // Keeps the test from passing with nearly every page skipped: over a third of the 3000 must be
    // compared.
    EXPECT_GT(served, 1000);
}

}  // namespace
}  // namespace tarnwick
