#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/frame_rules.h"
#include "display/raster_display.h"
#include "drawing/line.h"

namespace tarnwick {

class FillQueue;
struct AngleTables;

// Half the page width: the line rises tan(bank) x 160 from the centre column
// to either end.
constexpr float bankScale = 160.0f;
// The row of the view axis, where a level view puts the horizon.
constexpr int16_t horizonRow = 100;
constexpr PixelPoint groundSeed{160, 190};
constexpr PixelPoint skySeed{160, 10};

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
// pitch 0 to 19 or 348 to 359. For each such attitude the table remembers the
// page the line and the two fills leave, the first time that attitude is
// drawn, and gives it back as one block copy a row from then on. Every row
// of a horizon is a stretch of one attribute and then one of the other: the
// line is straight and ground, the ground lies on one side of it and the sky
// on the other. An attitude whose page is found to be anything else is drawn
// by the fills every time, as is one outside the ranges.
class HorizonTable {
public:
    static constexpr int bankSlots = 15 + 13;   // 0 to 14, 346 to 358
    static constexpr int pitchSlots = 20 + 12;  // 0 to 19, 348 to 359
    static constexpr int slotCount = bankSlots * pitchSlots;

    // Per row: the column where the second attribute starts (320 when the
    // row is all one), and in the top bit whether the row starts with sky.
    using Rows = std::array<uint16_t, pageHeight>;
    enum class Slot : uint8_t { unseen, remembered, drawnEveryTime };

    // The memory for every attitude is taken here, at start-up.
    HorizonTable() : rows_(std::make_unique<Rows[]>(slotCount)) { slots_.fill(Slot::unseen); }

    // The attitude's place in the table, or -1 outside the ranges.
    static int slotOf(int16_t bankAngle, int16_t pitchAngle);

    Slot slot(int index) const { return slots_[index]; }
    // Whether drawHorizon writes this attitude from its rows, which cover
    // every pixel of the page.
    bool covers(int16_t bankAngle, int16_t pitchAngle) const {
        const int index = slotOf(bankAngle, pitchAngle);
        return index >= 0 && slots_[index] == Slot::remembered;
    }
    const Rows& rows(int index) const { return rows_[index]; }
    // Takes the rows from a page just drawn by drawHorizon on a cleared page,
    // and keeps them if they rebuild that page exactly.
    void remember(int index, const Page& drawn);

private:
    std::array<Slot, slotCount> slots_;
    std::unique_ptr<Rows[]> rows_;
};

// drawHorizon through the table: the remembered rows where it has them, on
// any page, else the line and the fills, remembered for the next time. Those
// need a freshly cleared page, as for drawHorizon; one that is not is drawn
// the long way and teaches the table nothing.
void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                 int16_t bankAngle, int16_t pitchAngle);

}  // namespace tarnwick
