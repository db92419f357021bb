// The horizon's rows read off its page (horizon_rows.h).

#include "cockpit/shortcuts/horizon_rows.h"

#include <cstring>

#include "common/attributes_and_limits.h"

namespace tarnwick {

namespace {

constexpr uint8_t sky = skyAttribute;
constexpr uint8_t ground = groundAttribute;
constexpr int lastRow = pageHeight - 1;

uint8_t firstAttribute(uint16_t row) { return (row & HorizonRows::startsWithSky) ? sky : ground; }

bool wholeRow(uint16_t row) { return (row & HorizonRows::splitBits) == pageWidth; }

// A page's width of one attribute and then one of the other: the row that
// turns from the first to the second at column s is the window of a page's
// width from pageWidth - s.
constexpr auto turning = [](uint8_t first, uint8_t second) {
    std::array<uint8_t, 2 * pageWidth> pixels{};
    for (int i = 0; i < 2 * pageWidth; ++i) pixels[i] = i < pageWidth ? first : second;
    return pixels;
};
constexpr std::array<uint8_t, 2 * pageWidth> skyThenGround = turning(sky, ground);
constexpr std::array<uint8_t, 2 * pageWidth> groundThenSky = turning(ground, sky);

// The bands of whole rows of the first and last row's attribute.
void findBands(HorizonRows& out) {
    int top = 0;
    while (top < pageHeight && wholeRow(out.rows[top]) &&
           firstAttribute(out.rows[top]) == firstAttribute(out.rows[0])) {
        ++top;
    }
    int bottom = pageHeight;
    while (bottom > top && wholeRow(out.rows[bottom - 1]) &&
           firstAttribute(out.rows[bottom - 1]) == firstAttribute(out.rows[lastRow])) {
        --bottom;
    }
    out.top = static_cast<int16_t>(top);
    out.bottom = static_cast<int16_t>(bottom);
    out.topAttribute = firstAttribute(out.rows[0]);
    out.bottomAttribute = firstAttribute(out.rows[lastRow]);
}

}  // namespace

bool scanHorizonRows(const Page& page, HorizonRows& out) {
    for (int y = 0; y < pageHeight; ++y) {
        const uint8_t* row = &page[pixelIndex(0, y)];
        const uint8_t first = row[0];
        if (first != sky && first != ground) return false;
        const uint8_t second = first == sky ? ground : sky;
        int split = 1;
        while (split < pageWidth && row[split] == first) ++split;
        for (int x = split; x < pageWidth; ++x) {
            if (row[x] != second) return false;
        }
        out.rows[y] = static_cast<uint16_t>(split | (first == sky ? HorizonRows::startsWithSky : 0));
    }
    findBands(out);
    return true;
}

void writeHorizonRows(Page& page, const HorizonRows& rows) {
    uint8_t* pixels = page.data();
    std::memset(pixels, rows.topAttribute, static_cast<size_t>(rows.top) * pageWidth);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const uint16_t row = rows.rows[y];
        const int split = row & HorizonRows::splitBits;
        const uint8_t* turn = (row & HorizonRows::startsWithSky) ? skyThenGround.data() : groundThenSky.data();
        std::memcpy(pixels + y * pageWidth, turn + pageWidth - split, pageWidth);
    }
    std::memset(pixels + rows.bottom * pageWidth, rows.bottomAttribute,
                static_cast<size_t>(pageHeight - rows.bottom) * pageWidth);
}

}  // namespace tarnwick
