#include "cockpit/horizon.h"

#include "common/angle_tables.h"
#include "common/conversions.h"
#include "drawing/fill.h"
#include "render/view_transform.h"

namespace tarnwick {

namespace {

// One past the right edge, so the line crosses the centre column exactly at
// the pitch row whatever the bank; the clip keeps the part on the page.
constexpr int16_t lineRightEnd = 320;

constexpr int16_t lastBankLeft = 14;    // banks 0 to 14: slots 0 to 14
constexpr int16_t firstBankRight = 346;  // 346 to 358: slots 15 to 27
constexpr int16_t lastBankRight = 358;
constexpr int16_t lastPitchDown = 19;   // pitches 0 to 19: slots 0 to 19
constexpr int16_t firstPitchUp = 348;   // 348 to 359: slots 20 to 31
constexpr int16_t lastPitchUp = 359;

int bankSlot(int16_t angle) {
    if (angle >= 0 && angle <= lastBankLeft) return angle;
    if (angle >= firstBankRight && angle <= lastBankRight) return lastBankLeft + 1 + angle - firstBankRight;
    return -1;
}

int pitchSlot(int16_t angle) {
    if (angle >= 0 && angle <= lastPitchDown) return angle;
    if (angle >= firstPitchUp && angle <= lastPitchUp) return lastPitchDown + 1 + angle - firstPitchUp;
    return -1;
}

// The ends of the horizon line for an attitude.
struct HorizonEnds {
    PixelPoint left;
    PixelPoint right;
};

HorizonEnds horizonEnds(const AngleTables& tables, int16_t bankAngle, int16_t pitchAngle) {
    const int16_t bank = bankOffset(tables, bankAngle);
    const int16_t pitch = pitchOffset(tables, pitchAngle);
    return {PixelPoint{0, wrap16(horizonRow - pitch - bank)}, PixelPoint{lineRightEnd, wrap16(horizonRow - pitch + bank)}};
}

}  // namespace

int HorizonTable::slotOf(int16_t bankAngle, int16_t pitchAngle) {
    const int bank = bankSlot(bankAngle);
    const int pitch = pitchSlot(pitchAngle);
    if (bank < 0 || pitch < 0) return -1;
    return bank * pitchSlots + pitch;
}

void HorizonTable::learn(int index, RasterDisplay& display, PixelPoint from, PixelPoint to) {
    slots_[index] = traceHorizonRows(display, line_, from, to, rows_[index]) ? Slot::remembered : Slot::drawnEveryTime;
}

int16_t bankOffset(const AngleTables& tables, int16_t bankAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[bankAngle]) * bankScale);
}

int16_t pitchOffset(const AngleTables& tables, int16_t pitchAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[pitchAngle]) * focalLength);
}

void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                 int16_t pitchAngle) {
    const HorizonEnds ends = horizonEnds(tables, bankAngle, pitchAngle);
    drawLine(display, ends.left, ends.right, groundAttribute);
    // The ground fill takes the line's attribute as its border and so merges
    // with it; the sky fill then stops at the line.
    floodFill(display, queue, groundSeed.x, groundSeed.y, groundAttribute, groundAttribute);
    floodFill(display, queue, skySeed.x, skySeed.y, skyAttribute, groundAttribute);
}

void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                 int16_t bankAngle, int16_t pitchAngle) {
    const int index = HorizonTable::slotOf(bankAngle, pitchAngle);
    if (index >= 0 && table.slot(index) == HorizonTable::Slot::unseen) {
        const HorizonEnds ends = horizonEnds(tables, bankAngle, pitchAngle);
        table.learn(index, display, ends.left, ends.right);
    }
    if (index >= 0 && table.slot(index) == HorizonTable::Slot::remembered) {
        writeHorizonRows(display.drawing(), table.rows(index));
        return;
    }
    drawHorizon(display, queue, tables, bankAngle, pitchAngle);
}

}  // namespace tarnwick
