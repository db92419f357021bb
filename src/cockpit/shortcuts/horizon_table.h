#pragma once

// The horizon of each attitude the flight model can reach, remembered as
// rows (horizon_rows.h) the first time it is drawn and written from them
// after. It reproduces drawHorizon on a cleared page, and is exact because
// the picture depends on nothing but the two angles: the rows of an
// attitude are read off the page its line and fills drew on a cleared page.

#include <array>
#include <cstdint>
#include <memory>

#include "cockpit/shortcuts/horizon_rows.h"

namespace tarnwick {

// The flight model keeps the angles within a few degrees of level: bank 0
// to 14 or 346 to 358, pitch 0 to 19 or 348 to 359. Each such attitude has
// a slot; one outside the ranges, or whose picture is not two stretches a
// row, is drawn by the fills every time.
class HorizonTable {
public:
    static constexpr int bankSlots = 15 + 13;   // 0 to 14, 346 to 358
    static constexpr int pitchSlots = 20 + 12;  // 0 to 19, 348 to 359
    static constexpr int slotCount = bankSlots * pitchSlots;

    enum class Slot : uint8_t { unseen, remembered, drawnEveryTime };

    // The memory for every attitude is taken here, at start-up.
    HorizonTable() : rows_(std::make_unique<HorizonRows[]>(slotCount)) { slots_.fill(Slot::unseen); }

    // The attitude's place in the table, or -1 outside the ranges.
    static int slotOf(int16_t bankAngle, int16_t pitchAngle);

    Slot slot(int index) const { return slots_[index]; }
    const HorizonRows& rows(int index) const { return rows_[index]; }
    // Remembers an unseen attitude from the page its line and fills have
    // just drawn on a cleared page, if its rows serve.
    void learn(int index, const Page& drawn) {
        slots_[index] = scanHorizonRows(drawn, rows_[index]) ? Slot::remembered : Slot::drawnEveryTime;
    }

private:
    std::array<Slot, slotCount> slots_;
    std::unique_ptr<HorizonRows[]> rows_;
};

}  // namespace tarnwick
