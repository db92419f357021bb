#include "cockpit/horizon.h"

#include <array>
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

// The end of the stretch of row[from..] that holds the attribute, eight
// pixels at a time.
int runOf(const uint8_t* row, int from, uint8_t attribute) {
    const uint64_t all = attribute * 0x0101010101010101ull;
    int x = from;
    for (uint64_t w; x + 8 <= pageWidth; x += 8) {
        std::memcpy(&w, row + x, sizeof w);
        if (w != all) break;
    }
    while (x < pageWidth && row[x] == attribute) ++x;
    return x;
}

// A row wholly of one attribute has its split at 0 or at the page width.
bool uniform(uint16_t row) {
    const int split = row & splitBits;
    return split == 0 || split == pageWidth;
}

uint8_t firstAttribute(uint16_t row) {
    return static_cast<uint8_t>((row & startsWithSky) ? skyAttribute : groundAttribute);
}

uint8_t secondAttribute(uint16_t row) {
    return static_cast<uint8_t>((row & startsWithSky) ? groundAttribute : skyAttribute);
}

// The one attribute of a uniform row.
uint8_t uniformAttribute(uint16_t row) { return (row & splitBits) == 0 ? secondAttribute(row) : firstAttribute(row); }

// A page's width of one attribute and then one of the other: the row that
// turns from the first to the second at column s is the window of a page's
// width from pageWidth - s.
constexpr auto turning = [](uint8_t first, uint8_t second) {
    std::array<uint8_t, 2 * pageWidth> pixels{};
    for (int i = 0; i < 2 * pageWidth; ++i) pixels[i] = i < pageWidth ? first : second;
    return pixels;
};
constexpr std::array<uint8_t, 2 * pageWidth> skyThenGround = turning(skyAttribute, groundAttribute);
constexpr std::array<uint8_t, 2 * pageWidth> groundThenSky = turning(groundAttribute, skyAttribute);

typedef uint8_t Pixels16 __attribute__((vector_size(16)));
static_assert(pageWidth % sizeof(Pixels16) == 0);

// A row copied sixteen pixels at a step, in line: a copy of a fixed size
// compiles to a slow string instruction here, and two block writes to two
// calls.
void copyRow(uint8_t* to, const uint8_t* from) {
    for (int x = 0; x < pageWidth; x += static_cast<int>(sizeof(Pixels16))) {
        Pixels16 step;
        std::memcpy(&step, from + x, sizeof step);
        std::memcpy(to + x, &step, sizeof step);
    }
}

// Rows wholly of sky or of ground lie above and below the line, one after
// another, so each such band is one block write; a row the line crosses is
// copied from the window of its turn.
void writeRows(Page& page, const HorizonTable::Rows& rows) {
    int y = 0;
    while (y < pageHeight) {
        const uint16_t row = rows[y];
        uint8_t* at = &page[pixelIndex(0, y)];
        if (uniform(row)) {
            const uint8_t attribute = uniformAttribute(row);
            int end = y + 1;
            while (end < pageHeight && uniform(rows[end]) && uniformAttribute(rows[end]) == attribute) ++end;
            std::memset(at, attribute, static_cast<size_t>(end - y) * pageWidth);
            y = end;
            continue;
        }
        const int split = row & splitBits;
        const uint8_t* turn = (row & startsWithSky) ? skyThenGround.data() : groundThenSky.data();
        copyRow(at, turn + pageWidth - split);
        ++y;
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
        // Where the first attribute ends; the rest of the row must be the
        // other one, or the row is not two blocks.
        const int split = runOf(row, 0, first);
        rows[y] = static_cast<uint16_t>(split | (first == skyAttribute ? startsWithSky : 0));
        if (runOf(row, split, secondAttribute(rows[y])) != pageWidth) return;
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
