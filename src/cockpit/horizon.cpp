#include "cockpit/horizon.h"

#include "cockpit/shortcuts/horizon_table.h"
#include "common/angle_tables.h"
#include "common/conversions.h"
#include "display/raster_display.h"
#include "drawing/fill.h"
#include "render/view_transform.h"

namespace tarnwick {

namespace {

// One past the right edge, so the line crosses the centre column exactly at
// the pitch row whatever the bank; the clip keeps the part on the page.
constexpr int16_t lineRightEnd = 320;

}  // namespace

int16_t bankOffset(const AngleTables& tables, int16_t bankAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[bankAngle]) * bankScale);
}

int16_t pitchOffset(const AngleTables& tables, int16_t pitchAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[pitchAngle]) * focalLength);
}

PixelBox drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                     int16_t bankAngle, int16_t pitchAngle) {
    const int slot = HorizonTable::slotOf(bankAngle, pitchAngle);
    if (slot >= 0 && table.slot(slot) == HorizonTable::Slot::remembered) {
        writeHorizonRows(display.drawing(), table.rows(slot));
        return PixelBox{};
    }
    display.clearPage();
    drawHorizonByFills(display, queue, tables, bankAngle, pitchAngle);
    if (slot >= 0 && table.slot(slot) == HorizonTable::Slot::unseen) table.learn(slot, display.drawing());
    return wholePage;
}

void drawHorizonByFills(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                        int16_t pitchAngle) {
    const int16_t bank = bankOffset(tables, bankAngle);
    const int16_t pitch = pitchOffset(tables, pitchAngle);
    drawLine(display, PixelPoint{0, wrap16(horizonRow - pitch - bank)},
             PixelPoint{lineRightEnd, wrap16(horizonRow - pitch + bank)}, groundAttribute);
    // The ground fill takes the line's attribute as its border and so merges
    // with it; the sky fill then stops at the line.
    floodFill(display, queue, groundSeed.x, groundSeed.y, groundAttribute, groundAttribute);
    floodFill(display, queue, skySeed.x, skySeed.y, skyAttribute, groundAttribute);
}

}  // namespace tarnwick
