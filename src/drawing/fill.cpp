#include "drawing/fill.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"

namespace tarnwick {

namespace {

static_assert(FillQueue::capacity == pageHeight * ((pageWidth + 1) / 2) + 1, "the fill queue is sized for this page");

FillScan scanOf(int y, int left, int right, int direction) {
    return {static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
            static_cast<int16_t>(direction)};
}

// A row of every attribute, to compare a run with.
constexpr auto uniformRows = [] {
    std::array<std::array<uint8_t, pageWidth>, attributeCount> rows{};
    for (int a = 0; a < attributeCount; ++a) rows[a].fill(static_cast<uint8_t>(a));
    return rows;
}();

// Whether any of the count pixels from p holds another attribute than fill.
bool differs(const uint8_t* p, int count, uint8_t fill) {
    return std::memcmp(p, uniformRows[fill].data(), static_cast<size_t>(count)) != 0;
}

// Fills every run of the row next to r in r's direction that shares a column
// with r, left to right, and queues what is to be scanned from each: the run
// itself onward if any of its pixels changed; for the first run its part
// left of r back, if longer than a pixel and changed; for the last run its
// part right of r back, if longer than a pixel, changed or not. A run that
// already held the fill throughout so stops the spread in its direction.
void scan(uint8_t* page, FillQueue& queue, const FillScan r, uint8_t fill, uint8_t border) {
    const int y = r.y + r.direction;
    if (y < 0 || y >= pageHeight) return;
    uint8_t* row = page + y * pageWidth;
    const int back = -r.direction;

    // The first run holds r's left end, or starts after it.
    int x = r.left;
    if (row[x] != border) {
        while (x > 0 && row[x - 1] != border) --x;
    } else {
        while (x <= r.right && row[x] == border) ++x;
    }
    bool first = true;
    while (x <= r.right) {
        // The run's end, and whether any pixel changes, a row's stretch at a
        // time with the library's block operations.
        const void* stop = std::memchr(row + x, border, static_cast<size_t>(pageWidth - x));
        const int end = stop ? static_cast<int>(static_cast<const uint8_t*>(stop) - row) : pageWidth;
        const bool overhangChanged = first && r.left - x > 1 && differs(row + x, r.left - x, fill);
        const bool changed = differs(row + x, end - x, fill);
        std::memset(row + x, fill, static_cast<size_t>(end - x));
        const int last = end - 1;
        if (changed) queue.push(scanOf(y, x, last, r.direction));
        if (overhangChanged) queue.push(scanOf(y, x, r.left - 1, back));
        first = false;
        // The next run, if one starts within r.
        x = end + 1;
        while (x <= r.right && row[x] == border) ++x;
        if (x > r.right && last - r.right > 1) queue.push(scanOf(y, r.right + 1, last, back));
    }
}

}  // namespace

void floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute) {
    if (fillAttribute < 0 || fillAttribute >= attributeCount) illegalFunctionCall();
    if (borderAttribute < 0 || borderAttribute >= attributeCount) illegalFunctionCall();
    Page& page = display.drawing();
    const uint8_t fill = static_cast<uint8_t>(fillAttribute);
    const uint8_t border = static_cast<uint8_t>(borderAttribute);
    if (!onPage(x, y) || page[pixelIndex(x, y)] == border) return;

    // The seed run is filled and queued both ways, whatever it held.
    uint8_t* row = page.data() + y * pageWidth;
    int left = x, right = x;
    while (left > 0 && row[left - 1] != border) --left;
    while (right < pageWidth - 1 && row[right + 1] != border) ++right;
    std::memset(row + left, fill, static_cast<size_t>(right - left + 1));
    queue.clear();
    queue.push(scanOf(y, left, right, -1));
    queue.push(scanOf(y, left, right, 1));
    while (!queue.empty()) scan(page.data(), queue, queue.pop(), fill, border);
}

}  // namespace tarnwick
