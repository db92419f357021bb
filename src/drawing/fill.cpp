#include "drawing/fill.h"

#include <array>
#include <bit>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"

namespace tarnwick {

namespace {

static_assert(FillQueue::capacity == pageHeight * ((pageWidth + 1) / 2) + 1,
              "the fill queue is sized for this page");
static_assert(std::endian::native == std::endian::little,
              "the row searches read eight pixels as one little-endian word");

constexpr int16_t scanUp = -1;
constexpr int16_t scanDown = 1;

// A frame fills most of its page several times over, so the searches along a
// row take eight pixels at a time, and a long run is compared and written
// with the library's block operations.

constexpr uint64_t everyByte = 0x0101010101010101ull;
constexpr uint64_t highBits = 0x8080808080808080ull;
constexpr uint64_t lowBits = 0x7F7F7F7F7F7F7F7Full;

uint64_t eightPixels(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The high bit of every byte of w that is zero, and of no other: the sum
// never carries from one byte into the next.
uint64_t zeroBytes(uint64_t w) { return ~(((w & lowBits) + lowBits) | w) & highBits; }

// A row of every attribute, for comparing a run against in one call.
constexpr auto uniformRows = [] {
    std::array<std::array<uint8_t, pageWidth>, attributeCount> rows{};
    for (int a = 0; a < attributeCount; ++a) rows[a].fill(static_cast<uint8_t>(a));
    return rows;
}();

// The first x in [from, limit] whose pixel is not the border, or limit + 1.
int skipBorder(const uint8_t* row, int from, int limit, uint8_t border) {
    // Mostly the first pixel already is not the border.
    if (from > limit || row[from] != border) return from;
    const uint64_t borders = border * everyByte;
    int x = from;
    while (x + 8 <= limit + 1) {
        const uint64_t others = ~zeroBytes(eightPixels(row + x) ^ borders) & highBits;
        if (others) return x + std::countr_zero(others) / 8;
        x += 8;
    }
    while (x <= limit && row[x] == border) ++x;
    return x;
}

// The end (one past the last pixel) of the run starting at x.
int runEnd(const uint8_t* row, int x, uint8_t border) {
    const void* found = std::memchr(row + x, border, static_cast<size_t>(pageWidth - x));
    return found ? static_cast<int>(static_cast<const uint8_t*>(found) - row) : pageWidth;
}

// The start of the run that holds x: one past the nearest border pixel left
// of x, or 0.
int runStart(const uint8_t* row, int x, uint8_t border) {
    if (x == 0 || row[x - 1] == border) return x;
    const uint64_t borders = border * everyByte;
    int left = x;
    while (left >= 8) {
        const uint64_t found = zeroBytes(eightPixels(row + left - 8) ^ borders);
        if (found) return left - 8 + (63 - std::countl_zero(found)) / 8 + 1;
        left -= 8;
    }
    while (left > 0 && row[left - 1] != border) --left;
    return left;
}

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
    const size_t length = static_cast<size_t>(to - from);
    if (std::memcmp(row + from, uniformRows[fill].data(), length) == 0) return false;
    std::memset(row + from, fill, length);
    return true;
}

// The run starting at x (x not a border pixel): filled, its end returned
// and whether any of its pixels held another attribute. Most runs are short
// spans of a face, taken here eight pixels at a time; a long one is handed
// over to the block operations after its first few words.
constexpr int inlineRunPixels = 16;

struct FilledRun {
    int end;
    bool changed;
};

FilledRun fillRun(uint8_t* row, int x, uint8_t border, uint8_t fill) {
    const uint64_t borders = border * everyByte;
    const uint64_t fills = fill * everyByte;
    uint64_t differ = 0;
    int i = x;
    while (i + 8 <= pageWidth) {
        const uint64_t w = eightPixels(row + i);
        const uint64_t found = zeroBytes(w ^ borders);
        if (found) {
            const int k = std::countr_zero(found) / 8;
            const uint64_t run = (uint64_t{1} << (8 * k)) - 1;  // k < 8
            differ |= (w ^ fills) & run;
            const uint64_t filled = (w & ~run) | (fills & run);
            std::memcpy(row + i, &filled, sizeof filled);
            return {i + k, differ != 0};
        }
        differ |= w ^ fills;
        std::memcpy(row + i, &fills, sizeof fills);
        i += 8;
        if (i - x >= inlineRunPixels) {
            const int end = runEnd(row, i, border);
            const bool changed = fillSpan(row, i, end, fill);
            return {end, differ != 0 || changed};
        }
    }
    for (; i < pageWidth && row[i] != border; ++i) {
        differ |= row[i] ^ fill;
        row[i] = fill;
    }
    return {i, differ != 0};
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

    int x = skipBorder(row, r.left, r.right, c.border);
    if (x > r.right) return;

    // The first run may start left of r; that part is its left overhang.
    int left = x == r.left ? runStart(row, x, c.border) : x;
    const bool overhangChanged = left < x && fillSpan(row, left, x, c.fill);
    bool first = true;
    for (;;) {
        const FilledRun run = fillRun(row, x, c.border, c.fill);
        const int end = run.end;
        const bool changed = run.changed || (first && overhangChanged);
        const int next = end + 1 <= r.right ? skipBorder(row, end + 1, r.right, c.border) : end + 1;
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

void floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute) {
    if (fillAttribute < 0 || fillAttribute >= attributeCount) illegalFunctionCall();
    if (borderAttribute < 0 || borderAttribute >= attributeCount) illegalFunctionCall();
    Page& page = display.drawing();
    const FillContext c{page, queue, static_cast<uint8_t>(fillAttribute),
                        static_cast<uint8_t>(borderAttribute)};
    if (!onPage(x, y) || page[pixelIndex(x, y)] == c.border) return;

    uint8_t* row = &page[pixelIndex(0, y)];
    const int left = runStart(row, x, c.border);
    const int end = runEnd(row, x, c.border);
    fillSpan(row, left, end, c.fill);

    c.queue.clear();
    c.queue.push(scanOf(y, left, end - 1, scanUp));
    c.queue.push(scanOf(y, left, end - 1, scanDown));
    while (!c.queue.empty()) scan(c, c.queue.pop());
}

}  // namespace tarnwick
