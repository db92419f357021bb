#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/attributes_and_limits.h"
#include "display/raster_display.h"
#include "cockpit/horizon_rows.h"
#include "drawing/line.h"

namespace tarnwick {

class FillQueue;
struct AngleTables;

// Half the page width: the line rises tan(bank) x 160 from the centre column
// to either end.
constexpr float bankScale = 160.0f;
// The row of the view axis, where a level view puts the horizon.
constexpr int16_t horizonRow = 100;

// How far the bank lowers the right end of the line (and raises the left).
int16_t bankOffset(const AngleTables& tables, int16_t bankAngle);
// How far the pitch raises the line where it crosses the centre column.
int16_t pitchOffset(const AngleTables& tables, int16_t pitchAngle);

// The background of every frame, on a freshly cleared page: the horizon line,
// then ground below it and sky above it.
void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                 int16_t pitchAngle);

// The horizon's picture depends on nothing but the two angles, and the flight
// model keeps those within a few degrees of level: bank 0 to 14 or 346 to 358,
// pitch 0 to 19 or 348 to 359. For each such attitude the table works out,
// the first time it is drawn, the rows the line and the two fills leave on a
// cleared page, from the line's pixels (traceHorizonRows), and gives the page
// back from them from then on, whatever the page held. An attitude whose
// picture is not two stretches a row is drawn by the fills every time, as is
// one outside the ranges.
class HorizonTable {
public:
    static constexpr int bankSlots = 15 + 13;   // 0 to 14, 346 to 358
    static constexpr int pitchSlots = 20 + 12;  // 0 to 19, 348 to 359
    static constexpr int slotCount = bankSlots * pitchSlots;

    enum class Slot : uint8_t { unseen, remembered, drawnEveryTime };

    // The memory for every attitude is taken here, at start-up.
    HorizonTable() : rows_(std::make_unique<HorizonRows[]>(slotCount)), line_(1) { slots_.fill(Slot::unseen); }

    // The attitude's place in the table, or -1 outside the ranges.
    static int slotOf(int16_t bankAngle, int16_t pitchAngle);

    Slot slot(int index) const { return slots_[index]; }
    // Whether drawHorizon writes this attitude from its rows, which cover
    // every pixel of the page.
    bool covers(int16_t bankAngle, int16_t pitchAngle) const {
        const int index = slotOf(bankAngle, pitchAngle);
        return index >= 0 && slots_[index] == Slot::remembered;
    }
    const HorizonRows& rows(int index) const { return rows_[index]; }
    // Works out the rows of an unseen attitude whose line runs from `from`
    // to `to`, drawing the line on the page, and notes whether they serve.
    void learn(int index, RasterDisplay& display, PixelPoint from, PixelPoint to);

private:
    std::array<Slot, slotCount> slots_;
    std::unique_ptr<HorizonRows[]> rows_;
    LineRecord line_;
};

// drawHorizon through the table: for an attitude in its ranges, the picture
// drawHorizon leaves on a cleared page, written from its rows on any page;
// else, and for an attitude whose rows do not serve, drawHorizon itself,
// which needs a cleared page.
void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                 int16_t bankAngle, int16_t pitchAngle);

}  // namespace tarnwick
