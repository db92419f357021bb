/*
 * Draws lines and compares the page with pixels computed separately, by a closed formula, by hand
 * or by drawing the equivalent line on a second display. Lines reaching off the page are first cut
 * by clipLine, which moves the ends in place, and the formula then applies between the moved ends.
 * Tests of the single-precision and relative forms reduce them to the 16-bit form, so they lean on
 * the tests of that one. A LineRecord notes the pixels of a line as it is drawn and can draw them
 * again in another attribute.
 */
#include "drawing/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/pixel.h"
#include "support/picture.h"

namespace tarnwick {
namespace {

// A new fixture, and so a new display, is made for each test; nothing drawn carries over.
class Line : public ::testing::Test {
protected:
    void SetUp() override { display.setMode(); }

    // Once each expected pixel is known to be set, an equal count proves that no other pixel is.
    int litPixels() const {
        return static_cast<int>(
            std::count_if(display.drawing().begin(), display.drawing().end(), [](uint8_t a) { return a != 0; }));
    }

    RasterDisplay display;
};

// The pixels of an on-page line by the closed form: pixel j lies j major
// steps and floor((4*j*minor + 3*major) / (4*major)) minor steps from the
// left end.
std::vector<std::pair<int, int>> formulaPixels(PixelPoint a, PixelPoint b) {
    // Makes the result the same from either end. A vertical line is not swapped and runs from a to
    // b as given.
    if (a.x > b.x) std::swap(a, b);
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int sy = dy < 0 ? -1 : 1;
    // At exactly 45 degrees y counts as the major axis; minor equals major there, so k equals j
    // and either choice gives the same pixels.
    const bool majorX = std::abs(dy) < dx;
    const int major = majorX ? dx : std::abs(dy);
    const int minor = majorX ? std::abs(dy) : dx;
    std::vector<std::pair<int, int>> pixels;
    for (int j = 0; j <= major; ++j) {
        // No operand is negative, so integer division is the floor. For (0, 0) to (8, 1) this is
        // (4j + 24) / 32: 0 for j = 1, 1 from j = 2. A single point has major 0 and must not be
        // divided by it.
        const int k = major == 0 ? 0 : (4 * j * minor + 3 * major) / (4 * major);
        pixels.emplace_back(majorX ? a.x + j : a.x + k, majorX ? a.y + sy * k : a.y + sy * j);
    }
    return pixels;
}

TEST_F(Line, MinorAxisStepsAtAQuarter) {
    // The exact line reaches a quarter of a row at x = 2 (2/8), and there the step to row 1 falls.
    drawLine(display, PixelPoint{0, 0}, PixelPoint{8, 1}, 15);
    // clang-format off
    const Picture expected = {
        "##.......",
        "..#######",
        ".........",
    };
    // clang-format on
    EXPECT_EQ(readPicture(display, 0, 0, 9, 3), expected);
}

TEST_F(Line, DrawsTheClosedFormWhicheverEndComesFirst) {
    std::mt19937 random(6310);
    std::vector<std::pair<PixelPoint, PixelPoint>> lines;
    // Every direction and slope around one centre, then lines across the page.
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy)
            lines.push_back({PixelPoint{100, 100}, PixelPoint{int16_t(100 + dx), int16_t(100 + dy)}});
    for (int i = 0; i < 2000; ++i) {
        // Braces evaluate their elements left to right, so the seeded sequence gives the same
        // points with any compiler.
        lines.push_back({PixelPoint{int16_t(random() % pageWidth), int16_t(random() % pageHeight)},
                         PixelPoint{int16_t(random() % pageWidth), int16_t(random() % pageHeight)}});
    }
    for (const auto& [a, b] : lines) {
        const auto pixels = formulaPixels(a, b);
        drawLine(display, a, b, 15);
        for (const auto& [x, y] : pixels) ASSERT_EQ(display.drawing()[pixelIndex(x, y)], 15);
        ASSERT_EQ(litPixels(), static_cast<int>(pixels.size()));
        // Drawn again from the other end in 0, it must leave nothing behind.
        drawLine(display, b, a, 0);
        // The blank page is also what the next line's count starts from.
        ASSERT_EQ(litPixels(), 0) << a.x << ',' << a.y << " - " << b.x << ',' << b.y;
    }
}

// A line drawn with a record notes its pixels, each once, in the order of
// the closed form from the left end; clipped and rejected lines likewise.
TEST_F(Line, RecordNotesThePixelsDrawnAndRedrawsThem) {
    std::mt19937 random(1702);
    // From -450 to 749 on both axes, so that lines fall on the page, cross its borders and miss
    // it. The inner cast comes first because the generator's values are unsigned and would wrap on
    // subtraction.
    auto coordinate = [&]() { return static_cast<int16_t>(static_cast<int>(random() % 1200) - 450); };
    // Room for one line only, so the record has to be cleared before each draw.
    LineRecord record(1);
    for (int i = 0; i < 3000; ++i) {
        const PixelPoint a{coordinate(), coordinate()};
        const PixelPoint b{coordinate(), coordinate()};
        display.clearPage();
        record.clear();
        drawLine(display, a, b, 15, record);
        PixelPoint from = a;
        PixelPoint to = b;
        std::vector<std::pair<int, int>> pixels;
        // The copies are clipped, which leaves a and b as they were for the failure message. A
        // rejected line leaves the list empty.
        if (clipLine(from, to)) pixels = formulaPixels(from, to);
        ASSERT_EQ(record.size(), static_cast<int>(pixels.size())) << a.x << ',' << a.y << " - " << b.x << ',' << b.y;
        for (int k = 0; k < record.size(); ++k)
            ASSERT_EQ(record.indexAt(k), pixelIndex(pixels[k].first, pixels[k].second));
        // Equal counts mean that no pixel was noted twice.
        ASSERT_EQ(litPixels(), record.size());
        record.redraw(display, 0);
        ASSERT_EQ(litPixels(), 0);
    }
}

TEST_F(Line, RecordRefusesALineItHasNoRoomFor) {
    LineRecord record(2);
    drawLine(display, PixelPoint{0, 0}, PixelPoint{319, 0}, 15, record);
    drawLine(display, PixelPoint{0, 1}, PixelPoint{319, 1}, 15, record);
    // Both lines cross all 320 columns, the most pixels a line on the page can have.
    EXPECT_EQ(record.size(), 2 * linePixelLimit);
    // Even a single pixel is refused once the record is full.
    EXPECT_THROW(drawLine(display, PixelPoint{0, 2}, PixelPoint{0, 2}, 15, record), std::length_error);
    // The refusal must come before drawing, or the page would show a pixel the record does not
    // know.
    EXPECT_EQ(readPixel(display, 0, 2), 0);
    EXPECT_THROW(record.redraw(display, 16), IllegalFunctionCall);
}

TEST(ClipLine, MovesEachEndOntoTheBorderItCrosses) {
    struct Case {
        PixelPoint from, to;
        bool drawn;
        // Left empty for lines that miss the page; their ends are not compared.
        PixelPoint clippedFrom, clippedTo;
    };
    // clang-format off
    constexpr Case cases[] = {
        // The share of the change rounds half away from zero: 10 - 2.5 gives 7.
        {{-1, 10}, {1, 5}, true, {0, 7}, {1, 5}},
        {{1, 5}, {-1, 10}, true, {1, 5}, {0, 7}},
        // One past the right edge: 160 - 0.5 gives 159.
        {{0, 0}, {320, 160}, true, {0, 0}, {319, 159}},
        {{150, -100}, {150, 300}, true, {150, 0}, {150, 199}},
        {{-5, 5}, {5, -5}, true, {0, 0}, {0, 0}},
        {{-32768, -32768}, {32767, 32767}, true, {0, 0}, {199, 199}},
        {{-32768, 100}, {32767, 100}, true, {0, 100}, {319, 100}},
        // Missing the page past a corner, and wholly beyond one border.
        {{-10, 5}, {5, -10}, false, {}, {}},
        {{-5, 10}, {-1, 100}, false, {}, {}},
        {{320, 0}, {32767, 199}, false, {}, {}},
        {{0, -1}, {319, -32768}, false, {}, {}},
        {{-32768, 200}, {32767, 32767}, false, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // clipLine overwrites its arguments, and the table is constant.
        PixelPoint from = c.from;
        PixelPoint to = c.to;
        ASSERT_EQ(clipLine(from, to), c.drawn) << c.from.x << ',' << c.from.y;
        if (!c.drawn) continue;
        EXPECT_EQ(from.x, c.clippedFrom.x) << c.from.x << ',' << c.from.y;
        EXPECT_EQ(from.y, c.clippedFrom.y) << c.from.x << ',' << c.from.y;
        EXPECT_EQ(to.x, c.clippedTo.x) << c.from.x << ',' << c.from.y;
        EXPECT_EQ(to.y, c.clippedTo.y) << c.from.x << ',' << c.from.y;
    }
}

TEST(ClipLine, LeavesBothEndsOnThePageForAnyInput) {
    std::mt19937 random(8086);
    // Values near the borders and the 16-bit limits, where rounding bites.
    constexpr int16_t near[] = {-32768, -32767, -1000, -2,  -1,  0,    1,     198,  199,
                                200,    318,    319,   320, 321, 1000, 32766, 32767};
    // Half the values come from the list, half from the whole 16-bit range.
    auto pick = [&]() -> int16_t {
        return random() % 2 ? near[random() % std::size(near)] : int16_t(random() & 0xFFFF);
    };
    RasterDisplay display;
    display.setMode();
    for (int i = 0; i < 200000; ++i) {
        PixelPoint from{pick(), pick()};
        PixelPoint to{pick(), pick()};
        // Nothing is compared here: drawing must simply get through any ends without throwing. It
        // comes first, while the ends are still unclipped.
        drawLine(display, from, to, 15);
        if (!clipLine(from, to)) continue;
        ASSERT_TRUE(onPage(from.x, from.y) && onPage(to.x, to.y))
            << from.x << ',' << from.y << " - " << to.x << ',' << to.y;
    }
}

TEST_F(Line, ClippedLineIsTheLineBetweenTheClippedEnds) {
    drawLine(display, PixelPoint{0, 0}, PixelPoint{320, 160}, 15);
    RasterDisplay expected;
    expected.setMode();
    drawLine(expected, PixelPoint{0, 0}, PixelPoint{319, 159}, 15);
    EXPECT_TRUE(display.drawing() == expected.drawing());
    // One pixel a column, since x is the major axis.
    EXPECT_EQ(litPixels(), 320);

    display.clearPage();
    // Clipped to (0, 7) and (1, 5), the line has major 2 and minor 1, so k is 0, 1, 1 and the
    // pixels are (0, 7), (1, 6) and (1, 5).
    drawLine(display, PixelPoint{-1, 10}, PixelPoint{1, 5}, 15);
    // Rows 5 to 8: the moved end is (0, 7), not (0, 8).
    // clang-format off
    const Picture clipped = {
        ".#",
        ".#",
        "#.",
        "..",
    };
    // clang-format on
    EXPECT_EQ(readPicture(display, 0, 5, 2, 4), clipped);
}

TEST_F(Line, LinesOffThePageDrawNothing) {
    // clang-format off
    constexpr std::pair<PixelPoint, PixelPoint> lines[] = {
        {{-1, 0}, {-1, 199}},         {{-32768, -32768}, {-1, 32767}}, {{320, 50}, {32767, 60}},
        {{0, -1}, {319, -1}},         {{-500, 200}, {900, 32767}},     {{-10, 5}, {5, -10}},
        {{330, 190}, {310, 210}},     {{-32768, 0}, {0, -32768}},
    };
    // clang-format on
    for (const auto& [from, to] : lines) drawLine(display, from, to, 15);
    // All the lines share one page, so a single count at the end covers them.
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(Line, SinglePrecisionEndsRoundTiesToEven) {
    struct Case {
        FloatPoint from, to;
        // The same ends rounded by hand: 129.5 goes up to 130 but 128.5 down to 128, and 1e9 is
        // held at 32767.
        PixelPoint pixelFrom, pixelTo;
    };
    // clang-format off
    const Case cases[] = {
        {{129.75f, 129.5f}, {128.5f, 128.25f}, {130, 130}, {128, 128}},
        {{-0.5f, 2.5f}, {3.5f, 0.49f}, {0, 2}, {4, 0}},
        {{10.0f, 1e9f}, {10.0f, -1e9f}, {10, 32767}, {10, -32768}},
    };
    // clang-format on
    for (const Case& c : cases) {
        RasterDisplay expected;
        expected.setMode();
        drawLine(expected, c.pixelFrom, c.pixelTo, 15);
        display.clearPage();
        drawLine(display, c.from, c.to, 15);
        EXPECT_TRUE(display.drawing() == expected.drawing()) << c.from.x << ',' << c.from.y;
    }
}

TEST_F(Line, RelativeEndRoundsEachOffsetThenAddsIn16Bits) {
    struct Case {
        PixelPoint from;
        FloatPoint offset;
        // Where the offset must lead: -9.5 rounds to -10, giving 140, while 0.5 rounds to 0 and
        // leaves 10.
        PixelPoint to;
    };
    // clang-format off
    const Case cases[] = {
        {{150, 180}, {-9.5f, 9.5f}, {140, 190}},
        {{10, 10}, {0.5f, 1.5f}, {10, 12}},
        // 32767 + 1 wraps to -32768: the line crosses the whole page.
        {{100, 32767}, {0.0f, 1.0f}, {100, -32768}},
    };
    // clang-format on
    for (const Case& c : cases) {
        RasterDisplay expected;
        expected.setMode();
        drawLine(expected, c.from, c.to, 15);
        display.clearPage();
        drawLineBy(display, c.from, c.offset, 15);
        EXPECT_TRUE(display.drawing() == expected.drawing()) << c.offset.x << ',' << c.offset.y;
    }
    // Looks at the last case only, which must stay last: 200 pixels, one a row. An end held at
    // 32767 instead of wrapping would have drawn none.
    EXPECT_EQ(litPixels(), pageHeight);
}

TEST_F(Line, DrawsOnTheDrawingPageInTheGivenAttribute) {
    // Drawing goes to page 1 here, and page 0 must stay blank.
    display.setPages(1, 0);
    drawLine(display, PixelPoint{5, 5}, PixelPoint{5, 5}, foregroundRequest);
    drawLine(display, PixelPoint{6, 5}, PixelPoint{7, 5}, 0);
    drawLine(display, PixelPoint{8, 5}, PixelPoint{8, 5}, 9);
    EXPECT_EQ(readPicture(display, 4, 5, 6, 1), Picture{".#..9."});
    EXPECT_TRUE(std::all_of(display.page(0).begin(), display.page(0).end(), [](uint8_t a) { return a == 0; }));
}

TEST_F(Line, AttributeOutsideTheRangeIsFatal) {
    for (int16_t attribute : {int16_t{-2}, int16_t{16}, int16_t{-32768}, int16_t{32767}}) {
        EXPECT_THROW(drawLine(display, PixelPoint{0, 0}, PixelPoint{5, 5}, attribute), IllegalFunctionCall);
        // This line misses the page, yet the attribute must still be refused: its check may not
        // depend on anything being drawn.
        EXPECT_THROW(drawLine(display, PixelPoint{-9, -9}, PixelPoint{-5, -5}, attribute), IllegalFunctionCall);
        EXPECT_THROW(drawLine(display, FloatPoint{0, 0}, FloatPoint{5, 5}, attribute), IllegalFunctionCall);
        EXPECT_THROW(drawLineBy(display, PixelPoint{0, 0}, FloatPoint{5, 5}, attribute), IllegalFunctionCall);
    }
    EXPECT_EQ(litPixels(), 0);
}

}  // namespace
}  // namespace tarnwick
