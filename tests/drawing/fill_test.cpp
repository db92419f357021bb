/*
 * Holds floodFill to its rules in two ways: small pictures with hand-drawn results, and full pages
 * compared pixel by pixel with what referenceFill makes of the same start. The fixture owns the
 * display and the queue and lends both to floodFill, so a test can read the page and the queue's
 * high-water mark once the fill returns. Fills change the page in place, so the start has to be
 * put back before each one whose result is compared. The last test drives FillQueue alone, round
 * its wrap and up to its capacity.
 */
#include "drawing/fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "support/picture.h"
#include "support/reference_fill.h"

namespace tarnwick {
namespace {

constexpr uint8_t border = 15;
constexpr uint8_t fill = 4;
// The attributes here differ from each other and from the blank 0, so each pixel read back through
// the key stands for one character.
constexpr uint8_t other = 2;

// '#' border, '.' background, 'f' fill, 'o' another attribute.
const PictureKey fillKey = {{'.', 0}, {'#', border}, {'f', fill}, {'o', other}};

// GoogleTest builds a new fixture for each TEST_F, so tests share no page or queue; the cases
// looped over inside one test do share them.
class FloodFill : public ::testing::Test {
protected:
    void SetUp() override { display.setMode(); }

    // The picture goes in the page's top left corner, closed off below and
    // to the right by a border line; the fill runs from (x, y).
    Picture fillInCorner(const Picture& before, int16_t x, int16_t y, uint8_t fillAttribute = fill,
                         uint8_t borderAttribute = border) {
        // Pictures of different sizes land in the same corner, so without this the remains of a
        // larger one would lie beyond the walls of the next.
        display.clearPage();
        drawPicture(display, before, 0, 0, fillKey);
        // The walls stand one pixel outside the picture, at column width() and row height(), so
        // the picture must be smaller than the page in both directions. For a 9 by 3 picture they
        // are column 9 and row 3. They are drawn in the attribute that stops this fill; any other
        // would let it run out over the page.
        for (int row = 0; row <= before.height(); ++row)
            display.drawing()[pixelIndex(before.width(), row)] = borderAttribute;
        for (int column = 0; column <= before.width(); ++column)
            display.drawing()[pixelIndex(column, before.height())] = borderAttribute;
        floodFill(display, queue, x, y, fillAttribute, borderAttribute);
        // Reads back the picture's own rectangle, so neither the walls nor the rest of the page
        // take part in the comparison.
        return readPicture(display, 0, 0, before.width(), before.height(), fillKey);
    }

    RasterDisplay display;
    FillQueue queue;
};

// The border pixels touch at their corners alone. The fill moves left, right, up and down, so such
// a diagonal is closed to it and the right-hand side stays blank.
TEST_F(FloodFill, DoesNotCrossADiagonalGap) {
    // clang-format off
    const Picture before = {
        "...#....",
        "..#.....",
        ".#......",
        "#.......",
    };
    // clang-format on
    // clang-format off
    const Picture after = {
        "fff#....",
        "ff#.....",
        "f#......",
        "#.......",
    };
    // clang-format on
    EXPECT_EQ(fillInCorner(before, 0, 0), after);
}

// The cases come in pairs that differ by one blank pixel. In the first, the seed fills columns 0
// to 2 of row 0; row 1 is fill from end to end, so row 2 is never reached, yet the part of row 1
// to the right of column 2 is scanned back up and fills columns 4 to 8. In the second, the blank
// at column 4 of row 1 is changed, so the spread goes on into row 2. The next two start at the
// right, where the overhang on the left is scanned back up just when a pixel in it changed.
TEST_F(FloodFill, FollowsTheRunAndQueueRules) {
    struct Case {
        const char* rule;
        int16_t x, y;
        Picture before, after;
    };
    // clang-format off
    const Case cases[] = {
        {"a whole run of the fill stops the spread; its right overhang is still scanned back", 0, 0,
         {"...#.....",
          "fffffffff",
          "........."},
         {"fff#fffff",
          "fffffffff",
          "........."}},
        {"a run holding the fill only in part does not stop the spread", 0, 0,
         {"...#.....",
          "ffff.ffff",
          "........."},
         {"fff#fffff",
          "fffffffff",
          "fffffffff"}},
        {"an unchanged left overhang is not scanned back", 8, 0,
         {".....#...",
          "fffffffff",
          "........."},
         {".....#fff",
          "fffffffff",
          "........."}},
        {"a changed left overhang is", 8, 0,
         {".....#...",
          "ffff.ffff",
          "........."},
         {"fffff#fff",
          "fffffffff",
          "fffffffff"}},
        {"pixels of another attribute are filled over", 1, 1,
         {"o.o#",
          "ofo#",
          "##o."},
         {"fff#",
          "fff#",
          "##ff"}},
        {"a U is filled up its far arm", 0, 3,
         {".#..",
          ".#..",
          ".#..",
          "...."},
         {"f#ff",
          "f#ff",
          "f#ff",
          "ffff"}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(fillInCorner(c.before, c.x, c.y), c.after) << c.rule;
}

// The seed lies on a pixel that already has the fill attribute: the fill must accept that, come to
// an end and leave the page unchanged.
TEST_F(FloodFill, AreaAlreadyFilledStaysAsItIs) {
    // clang-format off
    const Picture filled = {
        "ff#ff",
        "f#fff",
        "fffff",
    };
    // clang-format on
    EXPECT_EQ(fillInCorner(filled, 4, 0), filled);
}

TEST_F(FloodFill, SeedOffThePageOrOnABorderChangesNothing) {
    // clang-format off
    const Picture before = {
        ".#.",
        "#..",
    };
    // clang-format on
    EXPECT_EQ(fillInCorner(before, 1, 0), before);
    // One step past each edge, then both coordinates at the ends of the int16_t range, where a
    // pixel index worked out before the bounds check would lie far outside the page.
    for (auto [x, y] : {std::pair<int16_t, int16_t>{-1, 0}, {320, 0}, {0, -1}, {0, 200}, {-32768, 32767}}) {
        display.clearPage();
        floodFill(display, queue, x, y, fill, border);
        EXPECT_TRUE(std::all_of(display.drawing().begin(), display.drawing().end(), [](uint8_t a) { return a == 0; }))
            << x << ',' << y;
    }
}

// With one attribute for both, each filled pixel at once counts as border. The fill must still
// reach the rows above and below its first run: from (0, 1) it fills one pixel, then columns 0 and
// 1 of rows 0 and 2, and stops at the old border pixels.
TEST_F(FloodFill, FillEqualToBorderStopsAtTheFirstBorderPixels) {
    // clang-format off
    const Picture before = {
        "..#..",
        ".#...",
        "..#..",
    };
    // clang-format on
    // clang-format off
    const Picture after = {
        "###..",
        "##...",
        "###..",
    };
    // clang-format on
    EXPECT_EQ(fillInCorner(before, 0, 1, border, border), after);
}

TEST_F(FloodFill, AttributeOutsideTheRangeIsFatal) {
    // One value just below and one just above the range 0 to 15, for each of the two arguments.
    constexpr std::pair<int16_t, int16_t> attributes[] = {{-1, 15}, {16, 15}, {4, -1}, {4, 16}};
    for (const auto& [fillAttribute, borderAttribute] : attributes) {
        EXPECT_THROW(floodFill(display, queue, 10, 10, fillAttribute, borderAttribute), IllegalFunctionCall);
        // A seed off the page is otherwise ignored without an error, so this fixes the order:
        // attributes are checked before the seed.
        EXPECT_THROW(floodFill(display, queue, -1, 10, fillAttribute, borderAttribute), IllegalFunctionCall);
    }
    // The throw must come before the seed pixel is drawn.
    EXPECT_EQ(display.drawing()[pixelIndex(10, 10)], 0);
}

// Worst cases for the queue and for the rules: pages of many small runs,
// long overhangs and scattered fill pixels.
using Pattern = uint8_t (*)(int x, int y, uint32_t noise);
// A function pointer is enough because the lambdas capture nothing; the name appears in failure
// messages.
struct NamedPattern {
    const char* name;
    Pattern pattern;
};
// clang-format off
const NamedPattern patterns[] = {
    {"blank", [](int, int, uint32_t) -> uint8_t { return 0; }},
    {"vertical stripes", [](int x, int, uint32_t) -> uint8_t { return x % 2 ? border : 0; }},
    {"checkerboard of border pixels",
     [](int x, int y, uint32_t) -> uint8_t { return (x + y) % 2 ? border : 0; }},
    {"comb of teeth hanging from a bar",
     [](int x, int y, uint32_t) -> uint8_t { return y % 40 != 0 && x % 2 ? border : 0; }},
    {"combs pointing both ways",
     [](int x, int y, uint32_t) -> uint8_t {
         // Bands of 20 rows. Rows 0 to 19 have their open bar at the bottom, row 19, and rows 20
         // to 39 at the top, row 20, so the two bars meet and one-pixel corridors lead away from
         // them both up and down. The upper band's corridors already hold the fill, the lower
         // band's are blank.
         return (y / 20) % 2 ? (y % 20 != 0 && x % 2 ? border : 0)
                             : (y % 20 != 19 && x % 2 ? border : fill);
     }},
    {"brick wall", [](int x, int y, uint32_t) -> uint8_t {
         // Even rows are open; odd rows are wall with a gap every fourth pixel, shifted by two
         // from one wall to the next: x = 0, 4, 8 in row 1 and x = 2, 6, 10 in row 3.
         return y % 2 == 0 || (x + (y / 2) % 2 * 2) % 4 == 0 ? 0 : border;
     }},
    {"staggered dashes", [](int x, int y, uint32_t) -> uint8_t {
         // Border falls where x and y leave the same remainder by 4: x = 0, 4 in row 0 and x = 1,
         // 5 in row 1. These diagonals are closed to the fill, leaving slanting strips three
         // pixels wide.
         return (x + 3 * y) % 4 == 0 ? border : 0;
     }},
    {"sparse random", [](int, int, uint32_t n) -> uint8_t {
         // About 10% border, 30% fill and 60% blank.
         return n % 100 < 10 ? border : n % 100 < 40 ? fill : 0;
     }},
    {"dense random", [](int, int, uint32_t n) -> uint8_t {
         return n % 100 < 40 ? border : n % 100 < 60 ? fill : other;
     }},
    {"random stripes of fill", [](int x, int, uint32_t n) -> uint8_t {
         // Where no border falls, two columns in three already hold the fill and every third is
         // blank, so most runs are filled in part.
         return n % 100 < 25 ? border : x % 3 ? fill : 0;
     }},
};
// clang-format on

TEST_F(FloodFill, MatchesTheRulesAndStaysWithinItsQueue) {
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
    // instead of a library distribution, so the pages and seeds are the same on every platform.
    std::mt19937 random(1987);
    int overallHighWater = 0;
    for (const NamedPattern& p : patterns) {
        Page start;
        for (int y = 0; y < pageHeight; ++y)
            for (int x = 0; x < pageWidth; ++x)
                start[pixelIndex(x, y)] = p.pattern(x, y, static_cast<uint32_t>(random()));
        for (int seed = 0; seed < 6; ++seed) {
            // The first seed is the top left corner; the others may land anywhere, border pixels
            // included.
            const int16_t x = static_cast<int16_t>(seed == 0 ? 0 : random() % pageWidth);
            const int16_t y = static_cast<int16_t>(seed == 0 ? 0 : random() % pageHeight);
            // The last seed fills with the border attribute.
            const uint8_t fillAttribute = seed == 5 ? border : fill;
            const testing::ReferenceResult expected = testing::referenceFill(start, x, y, fillAttribute, border);
            // Both runs start from the same page and must match the same reference; passing a
            // vector for the notes must not alter the result or the queue's use.
            for (const bool noted : {false, true}) {
                std::vector<FillScan> notes;
                display.drawing() = start;
                // The high-water mark is compared for this fill alone, so nothing may carry over
                // from the one before.
                queue.clear();
                floodFill(display, queue, x, y, fillAttribute, border, noted ? &notes : nullptr);
                ASSERT_TRUE(display.drawing() == expected.page) << p.name << " from " << x << ',' << y;
                // The queue holds exactly what the rules keep pending.
                ASSERT_EQ(static_cast<size_t>(queue.highWater()), expected.longestQueue) << p.name;
                overallHighWater = std::max(overallHighWater, queue.highWater());
            }
        }
    }
    // Puts the largest mark of all the patterns in the test report; it is a figure to read, not a
    // check.
    RecordProperty("fillQueueHighWater", overallHighWater);
}

// The frame overlay is vouched for from these notes, so they must be the
// rules' own: each scan a changed pixel queued, in order, and nothing else.
// The box a fill gives holds every pixel it changed.
TEST_F(FloodFill, NotesExactlyTheScansThatChangedPixelsQueuedAndBoxesWhatItChanged) {
    std::mt19937 random(4242);
    for (const NamedPattern& p : patterns) {
        Page start;
        for (int y = 0; y < pageHeight; ++y)
            for (int x = 0; x < pageWidth; ++x)
                start[pixelIndex(x, y)] = p.pattern(x, y, static_cast<uint32_t>(random()));
        for (int seed = 0; seed < 3; ++seed) {
            const int16_t x = static_cast<int16_t>(random() % pageWidth);
            const int16_t y = static_cast<int16_t>(random() % pageHeight);
            const testing::ReferenceResult expected = testing::referenceFill(start, x, y, fill, border);
            std::vector<FillScan> noted;
            display.drawing() = start;
            const PixelBox changed = floodFill(display, queue, x, y, fill, border, &noted);
            ASSERT_TRUE(display.drawing() == expected.page) << p.name;
            std::vector<testing::ReferenceScan> got;
            // Copied field by field into the reference's type so that the two lists can be
            // compared as wholes, order included.
            for (const FillScan& s : noted) got.push_back({s.y, s.left, s.right, s.direction});
            ASSERT_EQ(got, expected.changedScans) << p.name << " from " << x << ',' << y;
            for (int i = 0; i < pagePixels; ++i) {
                // A pixel filled with the attribute it already had does not count as changed. The
                // check runs one way: a box larger than needed passes, one too small fails.
                if (start[i] == expected.page[i]) continue;
                ASSERT_TRUE(changed.holds(i % pageWidth, i / pageWidth))
                    << p.name << ": pixel " << i % pageWidth << ',' << i / pageWidth << " changed outside the box";
            }
        }
    }
}

// Random pages, random seeds and attributes, both ways of scanning against
// the rules read literally. Pixels come in horizontal stretches of random length, so runs
// of every length start and end everywhere; the densities go from a few
// border pixels to mostly border.
TEST_F(FloodFill, MatchesTheRulesOnRandomPages) {
    // The percentages are shares of stretches, not of pixels; what border and fill leave over is
    // split between another attribute and blank.
    struct Density {
        int borderPercent, fillPercent, longestStretch;
    };
    // clang-format off
    constexpr Density densities[] = {
        {3, 20, 1}, {10, 40, 1}, {40, 20, 1}, {70, 10, 1},
        {5, 30, 40}, {20, 60, 9}, {45, 45, 80}, {30, 0, 300},
    };
    // clang-format on
    std::mt19937 random(20261221);
    for (const Density& d : densities) {
        for (int page = 0; page < 3; ++page) {
            Page start;
            for (int y = 0; y < pageHeight; ++y) {
                // The loop has no step of its own: x advances in the inner loop, and a length of
                // at least 1 keeps it moving.
                for (int x = 0; x < pageWidth;) {
                    const int roll = static_cast<int>(random() % 100);
                    // For {20, 60, 9}, rolls 0 to 19 give border, 20 to 79 fill, and 80 to 99 draw
                    // once more to choose between the other two.
                    const uint8_t a = roll < d.borderPercent                   ? border
                                      : roll < d.borderPercent + d.fillPercent ? fill
                                                                               : (random() % 2 ? other : 0);
                    const int length = 1 + static_cast<int>(random() % d.longestStretch);
                    // A stretch is cut off at the right edge instead of running on into the next
                    // row.
                    for (int i = 0; i < length && x < pageWidth; ++i, ++x) start[pixelIndex(x, y)] = a;
                }
            }
            for (int seed = 0; seed < 4; ++seed) {
                const int16_t x = static_cast<int16_t>(random() % pageWidth);
                const int16_t y = static_cast<int16_t>(random() % pageHeight);
                // One attribute for each seed, so this list and the loop's count of four must stay
                // in step. Each of them can already be on the page, blank included.
                constexpr uint8_t fills[] = {fill, other, 0, border};
                const uint8_t fillAttribute = fills[seed];
                const Page expected = testing::referenceFill(start, x, y, fillAttribute, border).page;
                // Asked for its notes, the fill runs the rule itself; else,
                // where the target has them, sixteen pixels at a step.
                for (const bool noted : {false, true}) {
                    std::vector<FillScan> notes;
                    display.drawing() = start;
                    floodFill(display, queue, x, y, fillAttribute, border, noted ? &notes : nullptr);
                    ASSERT_TRUE(display.drawing() == expected)
                        << "border " << d.borderPercent << "% fill " << d.fillPercent << "% stretches up to "
                        << d.longestStretch << ", page " << page << ", from " << x << ',' << y << " in "
                        << int{fillAttribute} << (noted ? ", noted" : "");
                }
            }
        }
    }
}

// No pixel holds the border attribute, so the page's edges alone stop the fill.
TEST_F(FloodFill, FillsTheWholeBlankPage) {
    floodFill(display, queue, 160, 100, fill, border);
    EXPECT_TRUE(std::all_of(display.drawing().begin(), display.drawing().end(), [](uint8_t a) { return a == fill; }));
    EXPECT_LE(queue.highWater(), FillQueue::capacity);
    EXPECT_TRUE(queue.empty());
}

// Fills the queue to capacity, takes out ten and adds ten, so that the new entries go in behind
// older ones after the wrap.
TEST(FillQueue, IsFirstInFirstOutAcrossTheWrapAndRefusesToOverflow) {
    FillQueue queue;
    queue.clear();
    for (int i = 0; i < FillQueue::capacity; ++i) queue.push({int16_t(i % 200), 0, 0, 1});
    // The refused push must leave the queue as it was: the pops that follow still find each
    // earlier entry in order.
    EXPECT_THROW(queue.push({0, 0, 0, 1}), std::length_error);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(queue.pop().y, i % 200);
    // Values from 1000 up cannot be mistaken for the first entries, which run from 0 to 199.
    for (int i = 0; i < 10; ++i) queue.push({int16_t(1000 + i), 0, 0, -1});
    for (int i = 10; i < FillQueue::capacity; ++i) ASSERT_EQ(queue.pop().y, i % 200);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(queue.pop().y, 1000 + i);
    EXPECT_TRUE(queue.empty());
    // The mark is a peak: it stays at capacity after the queue has been emptied, and the refused
    // push has not raised it.
    EXPECT_EQ(queue.highWater(), FillQueue::capacity);
}

}  // namespace
}  // namespace tarnwick
