#include "cockpit/horizon.h"

#include <cstring>

#include "common/angle_tables.h"
#include "common/conversions.h"
#include "drawing/fill.h"
#include "render/view_transform.h"

namespace tarnwick {

namespace {

// One past the right edge, so the line crosses the centre column exactly at
// the pitch row whatever the bank; the clip keeps the part on the page.
constexpr int16_t lineRightEnd = 320;

constexpr uint16_t startsWithSky = 0x8000;
constexpr uint16_t splitBits = 0x01FF;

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


bool cleared(const Page& page) {
    uint8_t any = 0;
    for (uint8_t pixel : page) any |= pixel;
    return any == backgroundAttribute;
}

// A page width of one attribute and then one of the other, both ways round:
// a row split at s is the page width starting s before the middle of the
// strip that starts with its first attribute, one block copy.
constexpr auto twoToneStrips = [] {
    std::array<std::array<uint8_t, 2 * pageWidth>, 2> strips{};
    for (int x = 0; x < pageWidth; ++x) {
        strips[0][x] = strips[1][pageWidth + x] = static_cast<uint8_t>(groundAttribute);
        strips[1][x] = strips[0][pageWidth + x] = static_cast<uint8_t>(skyAttribute);
    }
    return strips;
}();

void writeRows(Page& page, const HorizonTable::Rows& rows) {
    for (int y = 0; y < pageHeight; ++y) {
        const int split = rows[y] & splitBits;
        const auto& strip = twoToneStrips[(rows[y] & startsWithSky) ? 1 : 0];
        std::memcpy(&page[pixelIndex(0, y)], &strip[pageWidth - split], pageWidth);
    }
}

}  // namespace

int HorizonTable::slotOf(int16_t bankAngle, int16_t pitchAngle) {
    const int bank = bankSlot(bankAngle);
    const int pitch = pitchSlot(pitchAngle);
    if (bank < 0 || pitch < 0) return -1;
    return bank * pitchSlots + pitch;
}

void HorizonTable::remember(int index, const Page& drawn) {
    Rows& rows = rows_[index];
    slots_[index] = Slot::drawnEveryTime;
    for (int y = 0; y < pageHeight; ++y) {
        const uint8_t* row = &drawn[pixelIndex(0, y)];
        const uint8_t first = row[0];
        if (first != skyAttribute && first != groundAttribute) return;
        // Where the first attribute ends, eight pixels at a time, then the
        // whole row against the strip it would be copied from.
        const uint64_t firsts = first * 0x0101010101010101ull;
        int split = 0;
        for (uint64_t w; split + 8 <= pageWidth; split += 8) {
            std::memcpy(&w, row + split, sizeof w);
            if (w != firsts) break;
        }
        while (split < pageWidth && row[split] == first) ++split;
        rows[y] = static_cast<uint16_t>(split | (first == skyAttribute ? startsWithSky : 0));
        const auto& strip = twoToneStrips[first == skyAttribute ? 1 : 0];
        if (std::memcmp(row, &strip[pageWidth - split], pageWidth) != 0) return;
    }
    slots_[index] = Slot::remembered;
}

int16_t bankOffset(const AngleTables& tables, int16_t bankAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[bankAngle]) * bankScale);
}

int16_t pitchOffset(const AngleTables& tables, int16_t pitchAngle) {
    return roundTo16(static_cast<double>(tables.tanTable[pitchAngle]) * focalLength);
}

void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                 int16_t pitchAngle) {
    const int16_t bank = bankOffset(tables, bankAngle);
    const int16_t pitch = pitchOffset(tables, pitchAngle);
    const int16_t yLeft = wrap16(horizonRow - pitch - bank);
    const int16_t yRight = wrap16(horizonRow - pitch + bank);

    drawLine(display, PixelPoint{0, yLeft}, PixelPoint{lineRightEnd, yRight}, groundAttribute);
    // The ground fill takes the line's attribute as its border and so merges
    // with it; the sky fill then stops at the line.
    floodFill(display, queue, groundSeed.x, groundSeed.y, groundAttribute, groundAttribute);
    floodFill(display, queue, skySeed.x, skySeed.y, skyAttribute, groundAttribute);
}

void drawHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, HorizonTable& table,
                 int16_t bankAngle, int16_t pitchAngle) {
    const int index = HorizonTable::slotOf(bankAngle, pitchAngle);
    if (index >= 0 && table.slot(index) == HorizonTable::Slot::remembered) {
        writeRows(display.drawing(), table.rows(index));
        return;
    }
    // Only a cleared page shows what the attitude alone draws.
    const bool learn =
        index >= 0 && table.slot(index) == HorizonTable::Slot::unseen && cleared(display.drawing());
    drawHorizon(display, queue, tables, bankAngle, pitchAngle);
    if (learn) table.remember(index, display.drawing());
}

}  // namespace tarnwick
