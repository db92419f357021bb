#pragma once

// The horizon of each attitude the flight model can reach, remembered as
// rows (horizon_rows.h) the first time it is drawn and written from them
// after. It reproduces drawHorizon on a cleared page, and is exact because
// the picture depends on nothing but the two angles: the rows of an
// attitude are the rows of its figure, whatever the page held before.

#include <array>
#include <cstdint>
#include <memory>

#include "cockpit/shortcuts/horizon_rows.h"
#include "drawing/line.h"

namespace tarnwick {

class RasterDisplay;

// The flight model keeps the angles within a few degrees of level: bank 0
// to 14 or 346 to 358, pitch 0 to 19 or 348 to 359. Each such attitude has
// a slot; one outside the ranges, or whose figure is refused, is drawn by
// the fills every time.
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
    // Whether the table writes this attitude from its rows, which cover
    // every pixel of the page.
    bool covers(int16_t bankAngle, int16_t pitchAngle) const {
        const int index = slotOf(bankAngle, pitchAngle);
        return index >= 0 && slots_[index] == Slot::remembered;
    }
    const HorizonRows& rows(int index) const { return rows_[index]; }
    // Works out the rows of an unseen attitude from its figure, drawing the
    // line on the page, and notes whether they serve.
    void learn(int index, RasterDisplay& display, const HorizonFigure& figure);

private:
    std::array<Slot, slotCount> slots_;
    std::unique_ptr<HorizonRows[]> rows_;
    LineRecord line_;
};

// Writes the attitude's horizon from the table, learning it first if it is
// unseen; false, drawing nothing but perhaps the line, when the table does
// not hold it. figureOf gives the attitude's figure, asked for only to learn.
template <class FigureOf>
bool writeHorizonFromTable(HorizonTable& table, RasterDisplay& display, int16_t bankAngle, int16_t pitchAngle,
                           FigureOf figureOf) {
    const int index = HorizonTable::slotOf(bankAngle, pitchAngle);
    if (index < 0) return false;
    if (table.slot(index) == HorizonTable::Slot::unseen) table.learn(index, display, figureOf());
    if (table.slot(index) != HorizonTable::Slot::remembered) return false;
    writeHorizonRows(display.drawing(), table.rows(index));
    return true;
}

}  // namespace tarnwick
