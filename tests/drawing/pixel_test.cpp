/*
 * Plots single points on the drawing page and reads them back. Coordinates come as 16-bit integers
 * or as floats, which are rounded to the nearest integer with ties to even before they are tested
 * against the page. A point off the page is ignored when plotted and reads as -1, while an
 * attribute outside 0 to 15 throws wherever the point lies.
 */
#include "drawing/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "support/picture.h"

namespace tarnwick {
namespace {

class Pixel : public ::testing::Test {
protected:
    void SetUp() override { display.setMode(); }
    bool pageBlank() const {
        return std::all_of(display.drawing().begin(), display.drawing().end(), [](uint8_t a) { return a == 0; });
    }
    RasterDisplay display;
};

TEST_F(Pixel, PlotSetsOnePixelAndReadReturnsIt) {
    // The casts pick the integer overload.
    plotPoint(display, int16_t{1}, int16_t{0}, 15);
    plotPoint(display, 2.5f, 1.5f, 9);    // (2, 2)
    plotPoint(display, 0.25f, 0.75f, 4);  // (0, 1)
    // clang-format off
    const Picture expected = {
        ".#.",
        "4..",
        "..9",
    };
    // clang-format on
    EXPECT_EQ(readPicture(display, 0, 0, 3, 3), expected);
    EXPECT_EQ(readPixel(display, 2, 2), 9);
    // The last pixel of the page still counts as on it.
    EXPECT_EQ(readPixel(display, 319, 199), 0);
}

TEST_F(Pixel, OffThePagePlotsNothingAndReadsMinusOne) {
    struct Point {
        int16_t x, y;
    };
    constexpr Point offPage[] = {{-1, 50}, {320, 50}, {50, -1}, {50, 200}, {-32768, 32767}};
    for (const Point& p : offPage) {
        plotPoint(display, p.x, p.y, 15);
        // The float overload must reject the same places.
        plotPoint(display, float(p.x), float(p.y), 15);
        EXPECT_EQ(readPixel(display, p.x, p.y), -1) << p.x << ',' << p.y;
    }
    plotPoint(display, 319.5f, 10.0f, 15);  // rounds to 320
    plotPoint(display, 10.0f, -1e9f, 15);
    EXPECT_TRUE(pageBlank());
}

TEST_F(Pixel, AttributeOutsideTheRangeIsFatal) {
    for (int16_t attribute : {int16_t{-1}, int16_t{16}, int16_t{-32768}}) {
        EXPECT_THROW(plotPoint(display, int16_t{5}, int16_t{5}, attribute), IllegalFunctionCall);
        // Off the page, but the attribute is still checked.
        EXPECT_THROW(plotPoint(display, int16_t{-5}, int16_t{5}, attribute), IllegalFunctionCall);
        EXPECT_THROW(plotPoint(display, 5.0f, 5.0f, attribute), IllegalFunctionCall);
    }
    EXPECT_TRUE(pageBlank());
}

}  // namespace
}  // namespace tarnwick
