/*
 * Checks the horizon drawing against known rows and offsets, and then checks pages written from
 * the HorizonTable against pages drawn by the fills. Sky is 13 and ground 14 throughout. The
 * fixture's drawn gives the reference page, while step runs drawHorizon on the same display and
 * reports which way the page was made. Because both use one drawing page, the reference is kept as
 * a copy before step overwrites it.
 */
#include "cockpit/horizon.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/shortcuts/horizon_table.h"
#include "common/angle_tables.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel.h"

namespace tarnwick {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with a table of its own that has
// learnt nothing from the others.
class Horizon : public ::testing::Test {
protected:
    void SetUp() override {
        buildAngleTables(tables);
        display.setMode();
    }

    // The page drawHorizonByFills leaves on a cleared page.
    Page drawn(int16_t bank, int16_t pitch) {
        display.clearPage();
        drawHorizonByFills(display, queue, tables, bank, pitch);
        return display.drawing();
    }

    // The step, over a page of 7: cleared and drawn by the fills, or
    // written from the table. Says whether it was written from the table.
    bool step(int16_t bank, int16_t pitch) {
        // 7 is neither sky nor ground, so a pixel the step fails to write shows up when the page
        // is compared.
        display.drawing().fill(7);
        return drawHorizon(display, queue, tables, *table, bank, pitch).empty();
    }

    int at(int x, int y) const { return readPixel(display, static_cast<int16_t>(x), static_cast<int16_t>(y)); }

    AngleTables tables;
    RasterDisplay display;
    FillQueue queue;
    std::unique_ptr<HorizonTable> table = std::make_unique<HorizonTable>();
};

// Expects angles already brought to 0 to 359. Bank 359 is out and odd banks are in: 28 banks by 32
// pitches make 896 attitudes.
bool inFlightRanges(int bank, int pitch) {
    return (bank <= 14 || (bank >= 346 && bank <= 358)) && (pitch <= 19 || pitch >= 348);
}

TEST_F(Horizon, LevelViewPutsSkyAboveRow100AndGroundFromIt) {
    drawHorizonByFills(display, queue, tables, 0, 0);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            ASSERT_EQ(at(x, y), y < 100 ? 13 : 14) << x << "," << y;
        }
    }
}

// The expected offsets agree with 160 tan(bank) and 200 tan(pitch) rounded to the nearest whole
// number: bank 14 gives 39.89, so 40, and pitch 348 gives -42.51, so -43.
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
    drawHorizonByFills(display, queue, tables, 14, 19);
    for (int y = 0; y < pageHeight; ++y) EXPECT_EQ(at(0, y), 14) << y;
    // Columns 35 to 39 go unchecked, as the line crosses the top row among them.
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
            drawHorizonByFills(display, queue, tables, static_cast<int16_t>(bank), static_cast<int16_t>(pitch));
            // Bank tilts the line about column 160, so there the crossing depends on pitch alone:
            // row 31 at pitch 19, row 143 at pitch 348.
            const int crossing = 100 - pitchOffset(tables, static_cast<int16_t>(pitch));
            ASSERT_EQ(at(160, crossing), 14) << bank << "/" << pitch;
            ASSERT_EQ(at(160, crossing - 1), 13) << bank << "/" << pitch;
            // No pixel is left 0, and in every column the sky lies wholly
            // above the ground.
            for (int x = 0; x < pageWidth; ++x) {
                // y passes the run of 13, then the run of 14, and reaches pageHeight only if the
                // column holds nothing else. A column of ground alone passes too, such as column 0
                // at bank 14, pitch 19.
                int y = 0;
                while (y < pageHeight && at(x, y) == 13) ++y;
                while (y < pageHeight && at(x, y) == 14) ++y;
                ASSERT_EQ(y, pageHeight) << "bank " << bank << " pitch " << pitch << " column " << x;
            }
        }
    }
}

// Every attitude: drawn by the fills and learnt the first time, written from
// the rows after, exactly as drawn, over whatever the page held.
TEST_F(Horizon, TableGivesBackEveryAttitudeOfTheFlightModelExactlyAsDrawn) {
    int slots = 0;
    for (int bank = 0; bank < 360; ++bank) {
        for (int pitch = 0; pitch < 360; ++pitch) {
            if (!inFlightRanges(bank, pitch)) continue;
            const int16_t b = static_cast<int16_t>(bank), p = static_cast<int16_t>(pitch);
            const int slot = HorizonTable::slotOf(b, p);
            ASSERT_GE(slot, 0) << bank << "/" << pitch;
            ++slots;
            // drawn calls the fills without the table, so this teaches it nothing and the step
            // below is still the first.
            const Page expected = drawn(b, p);
            ASSERT_FALSE(step(b, p)) << "first time " << bank << "/" << pitch;
            ASSERT_TRUE(display.drawing() == expected) << "first time " << bank << "/" << pitch;
            ASSERT_EQ(table->slot(slot), HorizonTable::Slot::remembered) << bank << "/" << pitch;
            ASSERT_TRUE(step(b, p)) << "from the rows " << bank << "/" << pitch;
            ASSERT_TRUE(display.drawing() == expected) << "from the rows " << bank << "/" << pitch;
        }
    }
    EXPECT_EQ(slots, HorizonTable::slotCount);
}

TEST_F(Horizon, AttitudesOutsideTheTableAreDrawnEveryTime) {
    struct Attitude {
        int16_t bank, pitch;
    };
    // The first five lie one degree beyond an edge of the ranges; bank 359 falls in the gap
    // between 358 and 0.
    constexpr Attitude outside[] = {{15, 0}, {345, 0}, {359, 0}, {0, 20}, {0, 347}, {30, 45}, {180, 180}};
    for (const Attitude& a : outside) {
        EXPECT_EQ(HorizonTable::slotOf(a.bank, a.pitch), -1) << a.bank << "/" << a.pitch;
        const Page expected = drawn(a.bank, a.pitch);
        // The second round shows that the first left nothing in the table for this attitude.
        for (int time = 0; time < 2; ++time) {
            EXPECT_FALSE(step(a.bank, a.pitch)) << a.bank << "/" << a.pitch;
            EXPECT_TRUE(display.drawing() == expected) << a.bank << "/" << a.pitch;
        }
    }
}

}  // namespace
}  // namespace tarnwick
