#include "drawing/fill.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"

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
struct Fill {
    uint8_t* page;
    FillQueue& queue;
    std::vector<FillScan>* changedScans;
    uint8_t fill;
    uint8_t border;

    // A scan queued because a pixel of its run changed.
    void pushChanged(FillScan scan) const {
        if (changedScans) changedScans->push_back(scan);
        queue.push(scan);
    }
};

void scan(const Fill& f, const FillScan r) {
    const uint8_t fill = f.fill, border = f.border;
    const int y = r.y + r.direction;
    if (y < 0 || y >= pageHeight) return;
    uint8_t* row = f.page + y * pageWidth;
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
        if (changed) f.pushChanged(scanOf(y, x, last, r.direction));
        if (overhangChanged) f.pushChanged(scanOf(y, x, r.left - 1, back));
        first = false;
        // The next run, if one starts within r.
        x = end + 1;
        while (x <= r.right && row[x] == border) ++x;
        if (x > r.right && last - r.right > 1) f.queue.push(scanOf(y, r.right + 1, last, back));
    }
}

}  // namespace

PixelBox floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
                   int16_t borderAttribute, std::vector<FillScan>* changedScans) {
    if (fillAttribute < 0 || fillAttribute >= attributeCount) illegalFunctionCall();
    if (borderAttribute < 0 || borderAttribute >= attributeCount) illegalFunctionCall();
    Page& page = display.drawing();
    const uint8_t fill = static_cast<uint8_t>(fillAttribute);
    const uint8_t border = static_cast<uint8_t>(borderAttribute);
    if (!onPage(x, y) || page[pixelIndex(x, y)] == border) return {};

    // The seed run is filled and queued both ways, whatever it held.
    uint8_t* row = page.data() + y * pageWidth;
    int left = x, right = x;
    while (left > 0 && row[left - 1] != border) --left;
    while (right < pageWidth - 1 && row[right + 1] != border) ++right;
    std::memset(row + left, fill, static_cast<size_t>(right - left + 1));
    queue.clear();
    queue.push(scanOf(y, left, right, -1));
    queue.push(scanOf(y, left, right, 1));
    // Every pixel changed lies in a run that was queued, and so taken off
    // the queue: the box of the scans taken holds them all.
    const Fill f{page.data(), queue, changedScans, fill, border};
    int top = y, bottom = y, leftmost = left, rightmost = right;
    while (!queue.empty()) {
        const FillScan r = queue.pop();
        top = std::min(top, int{r.y});
        bottom = std::max(bottom, int{r.y});
        leftmost = std::min(leftmost, int{r.left});
        rightmost = std::max(rightmost, int{r.right});
        scan(f, r);
    }
    return PixelBox{static_cast<int16_t>(leftmost), static_cast<int16_t>(top), static_cast<int16_t>(rightmost),
                    static_cast<int16_t>(bottom)};
}

}  // namespace tarnwick
