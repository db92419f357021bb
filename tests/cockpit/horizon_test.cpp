/*
 * Tests the horizon in two steps. The reference drawing is first held against arithmetic: which
 * offset an angle gives, where the line crosses a column, and that sky (13) lies above ground
 * (14). Then drawHorizon, which works through the table in the shortcuts, must give the same pages
 * as that reference, both when an attitude is first met and when it is remembered. Both routes
 * draw on one display, so pages are compared as copies.
 */
#include "cockpit/horizon.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/shortcuts/cockpit_shortcuts.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel.h"
#include "support/reference_cockpit.h"

namespace tarnwick {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own table and no
// remembered attitude carries over.
class Horizon : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        display.setMode();
    }

    // The page drawHorizon leaves on a cleared page.
    Page drawn(int16_t bank, int16_t pitch) {
        // Needed because the fills go round pixels already on the page, so leftovers of an earlier
        // picture would change this one.
        display.clearPage();
        testing::referenceHorizon(display, queue, tables, bank, pitch);
        return display.drawing();
    }

    // The same through the table, on a cleared page unless told otherwise.
    Page fromTable(int16_t bank, int16_t pitch, bool clear = true) {
        if (clear) display.clearPage();
        drawHorizon(display, queue, tables, *shortcuts, bank, pitch);
        return display.drawing();
    }

    int at(int x, int y) const { return readPixel(display, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

    AngleTables tables;
    RasterDisplay display;
    FillQueue queue;
    std::unique_ptr<CockpitShortcuts> shortcuts = std::make_unique<CockpitShortcuts>();
    // Bound to a member of shortcuts, so it must stay declared after it: members are initialised
    // in declaration order.
    HorizonTable& table = shortcuts->horizon;
};

// Expects degrees already brought into 0 to 359. Bank 359 is out although pitch 359 is in, and odd
// banks count too, unlike in the sweep over even banks.
bool inFlightRanges(int bank, int pitch) {
    return (bank <= 14 || (bank >= 346 && bank <= 358)) && (pitch <= 19 || pitch >= 348);
}

TEST_F(Horizon, LevelViewPutsSkyAboveRow100AndGroundFromIt) {
    testing::referenceHorizon(display, queue, tables, 0, 0);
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
    // The expected values match 160 * tan(bank) and 200 * tan(pitch) rounded to nearest: 160 *
    // tan(14) = 39.89 gives 40, and 200 * tan(-12) = -42.51 gives -43.
    constexpr Case bankCases[] = {{0, 0}, {14, 40}, {346, -40}, {2, 6}};
    constexpr Case pitchCases[] = {{0, 0}, {19, 69}, {348, -43}, {1, 3}};  // 1: 3.49
    for (const Case& c : bankCases) EXPECT_EQ(bankOffset(tables, c.angle), c.offset) << c.angle;
    for (const Case& c : pitchCases) EXPECT_EQ(pitchOffset(tables, c.angle), c.offset) << c.angle;
}

TEST_F(Horizon, SteepestClimbingLeftBankFillsTheTopLeftCornerAsGround) {
    // yLeft = 100 - 69 - 40 = -9, yRight = 100 - 69 + 40 = 71: the line
    // leaves the top edge near x = 36.
    testing::referenceHorizon(display, queue, tables, 14, 19);
    for (int y = 0; y < pageHeight; ++y) EXPECT_EQ(at(0, y), 14) << y;
    for (int x = 0; x <= 34; ++x) EXPECT_EQ(at(x, 0), 14) << x;
    // Columns 35 to 39 are left unchecked, since the line crosses the top edge there: 9 * 319 / 80
    // is about 35.9.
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
            testing::referenceHorizon(display, queue, tables, static_cast<int16_t>(bank), static_cast<int16_t>(pitch));
            // Bank tilts the line about the centre column, so only pitch moves the crossing at x =
            // 160: pitch 19 gives 100 - 69 = 31, pitch 348 gives 100 + 43 = 143.
            const int crossing = 100 - pitchOffset(tables, static_cast<int16_t>(pitch));
            ASSERT_EQ(at(160, crossing), 14) << bank << "/" << pitch;
            ASSERT_EQ(at(160, crossing - 1), 13) << bank << "/" << pitch;
            // No pixel is left 0, and in every column the sky lies wholly
            // above the ground.
            for (int x = 0; x < pageWidth; ++x) {
                // The two walks share y, which stops short of pageHeight at the first pixel out of
                // order. A column of one colour alone passes.
                int y = 0;
                while (y < pageHeight && at(x, y) == 13) ++y;
                while (y < pageHeight && at(x, y) == 14) ++y;
                ASSERT_EQ(y, pageHeight) << "bank " << bank << " pitch " << pitch << " column " << x;
            }
        }
    }
}

TEST_F(Horizon, TableGivesBackEveryAttitudeOfTheFlightModelExactlyAsDrawn) {
    int slots = 0;
    for (int bank = 0; bank < 360; ++bank) {
        for (int pitch = 0; pitch < 360; ++pitch) {
            if (!inFlightRanges(bank, pitch)) continue;
            const int16_t b = static_cast<int16_t>(bank), p = static_cast<int16_t>(pitch);
            const int slot = HorizonTable::slotOf(b, p);
            ASSERT_GE(slot, 0) << bank << "/" << pitch;
            ++slots;
            const Page expected = drawn(b, p);
            // Drawn and remembered the first time, written from the rows
            // after, which cover every pixel whatever the page held.
            ASSERT_FALSE(table.covers(b, p));
            ASSERT_TRUE(fromTable(b, p) == expected) << "first time " << bank << "/" << pitch;
            ASSERT_EQ(table.slot(slot), HorizonTable::Slot::remembered) << bank << "/" << pitch;
            ASSERT_TRUE(table.covers(b, p));
            // 7 is neither sky nor ground, so a pixel the rows failed to write would show up in
            // the comparison.
            display.drawing().fill(7);
            ASSERT_TRUE(fromTable(b, p, false) == expected) << "from the rows " << bank << "/" << pitch;
        }
    }
    // 28 banks (0 to 14, 346 to 358) times 32 pitches (0 to 19, 348 to 359) make 896.
    EXPECT_EQ(slots, HorizonTable::slotCount);
}

TEST_F(Horizon, AttitudesOutsideTheTableAreDrawnEveryTime) {
    struct Attitude {
        int16_t bank, pitch;
    };
    // The first five lie one degree past an edge of the ranges, the last two far outside.
    constexpr Attitude outside[] = {{15, 0}, {345, 0}, {359, 0}, {0, 20}, {0, 347}, {30, 45}, {180, 180}};
    for (const Attitude& a : outside) {
        EXPECT_EQ(HorizonTable::slotOf(a.bank, a.pitch), -1) << a.bank << "/" << a.pitch;
        const Page expected = drawn(a.bank, a.pitch);
        EXPECT_TRUE(fromTable(a.bank, a.pitch) == expected) << a.bank << "/" << a.pitch;
    }
}

TEST_F(Horizon, TheTableGivesAnAttitudesPictureOnAnyPageFromTheFirstTime) {
    // A stray ground pixel in the sky: drawn by the fills, the sky would go
    // round it; the table gives the cleared page's picture.
    auto longWay = std::make_unique<RasterDisplay>();
    longWay->drawing()[pixelIndex(5, 5)] = groundAttribute;
    testing::referenceHorizon(*longWay, queue, tables, 4, 2);
    const Page expected = drawn(4, 2);
    // Shows that the stray pixel does change a plain drawing; otherwise the match below would
    // prove nothing.
    ASSERT_FALSE(longWay->drawing() == expected);
    display.clearPage();
    display.drawing()[pixelIndex(5, 5)] = groundAttribute;
    // Still unseen, because drawn goes through the reference and leaves the table alone, so the
    // next call takes the first-time path.
    EXPECT_EQ(table.slot(HorizonTable::slotOf(4, 2)), HorizonTable::Slot::unseen);
    EXPECT_TRUE(fromTable(4, 2, false) == expected);
    EXPECT_EQ(table.slot(HorizonTable::slotOf(4, 2)), HorizonTable::Slot::remembered);
}

}  // namespace
}  // namespace tarnwick
