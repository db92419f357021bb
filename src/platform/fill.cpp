#include "platform/fill.h"

#include <cstring>

#include "common/illegal_function_call.h"
#include "platform/fill_queue.h"
#include "platform/raster_display.h"

namespace tarnwick {

namespace {

static_assert(FillQueue::capacity == pageHeight * ((pageWidth + 1) / 2) + 1,
              "the fill queue is sized for this page");

constexpr int16_t scanUp = -1;
constexpr int16_t scanDown = 1;

struct FillContext {
    Page& page;
    FillQueue& queue;
    uint8_t fill;
    uint8_t border;
};

FillScan scanOf(int y, int left, int right, int16_t direction) {
    return {static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right),
            direction};
}

// Fills row[from .. to) and says whether any pixel held another attribute.
bool fillSpan(uint8_t* row, int from, int to, uint8_t fill) {
    uint8_t differs = 0;
    for (int x = from; x < to; ++x) differs |= static_cast<uint8_t>(row[x] ^ fill);
    std::memset(row + from, fill, static_cast<size_t>(to - from));
    return differs != 0;
}

// The end (one past the last pixel) of the run starting at x.
int runEnd(const uint8_t* row, int x, uint8_t border) {
    const void* found = std::memchr(row + x, border, static_cast<size_t>(pageWidth - x));
    return found ? static_cast<int>(static_cast<const uint8_t*>(found) - row) : pageWidth;
}

// Fills every run of the row next to r in r's direction that shares a column
// with r, left to right, and queues what is to be scanned from each: the run
// itself onward if it changed; for the first run its part left of r back if
// longer than a pixel and changed; for the last run its part right of r back
// if longer than a pixel, changed or not. A run that already held the fill
// throughout so stops the spread in its direction.
void scan(const FillContext& c, const FillScan r) {
    const int y = r.y + r.direction;
    if (y < 0 || y >= pageHeight) return;
    uint8_t* row = &c.page[pixelIndex(0, y)];
    const int16_t back = static_cast<int16_t>(-r.direction);

    int x = r.left;
    while (x <= r.right && row[x] == c.border) ++x;
    if (x > r.right) return;

    // The first run may start left of r; that part is its left overhang.
    int left = x;
    while (left > 0 && row[left - 1] != c.border) --left;
    const bool overhangChanged = left < x && fillSpan(row, left, x, c.fill);
    bool first = true;
    for (;;) {
        const int end = runEnd(row, x, c.border);
        const bool changed = fillSpan(row, x, end, c.fill) || (first && overhangChanged);
        int next = end + 1;
        while (next <= r.right && row[next] == c.border) ++next;
        const bool last = next > r.right;

        if (changed) c.queue.push(scanOf(y, left, end - 1, r.direction));
        if (first && left <= r.left - 2 && overhangChanged)
            c.queue.push(scanOf(y, left, r.left - 1, back));
        if (last) {
            if (end - 1 >= r.right + 2) c.queue.push(scanOf(y, r.right + 1, end - 1, back));
            return;
        }
        first = false;
        x = next;
        left = x;
    }
}

}  // namespace

void floodFill(RasterDisplay& display, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute) {
    if (fillAttribute < 0 || fillAttribute >= attributeCount) illegalFunctionCall();
    if (borderAttribute < 0 || borderAttribute >= attributeCount) illegalFunctionCall();
    Page& page = display.drawing();
    const FillContext c{page, display.fillQueue(), static_cast<uint8_t>(fillAttribute),
                        static_cast<uint8_t>(borderAttribute)};
    if (!onPage(x, y) || page[pixelIndex(x, y)] == c.border) return;

    uint8_t* row = &page[pixelIndex(0, y)];
    int left = x;
    while (left > 0 && row[left - 1] != c.border) --left;
    const int end = runEnd(row, x, c.border);
    fillSpan(row, left, end, c.fill);

    c.queue.clear();
    c.queue.push(scanOf(y, left, end - 1, scanUp));
    c.queue.push(scanOf(y, left, end - 1, scanDown));
    while (!c.queue.empty()) scan(c, c.queue.pop());
}

}  // namespace tarnwick
