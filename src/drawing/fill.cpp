#include "drawing/fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"

// Where the target has a vector unit whose lane masks the fill can take
// (SSE2 on x86-64, WebAssembly SIMD in the page), the fill runs sixteen
// pixels at a step; elsewhere by the plain rule alone.
#if defined(__SSE2__)
#include <emmintrin.h>
#define TARNWICK_FILL_VECTORS 1
#elif defined(__wasm_simd128__)
#define TARNWICK_FILL_VECTORS 1
#else
#define TARNWICK_FILL_VECTORS 0
#endif

namespace tarnwick {

namespace {

// --- The rule -------------------------------------------------------------------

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

// --- Sixteen pixels at a step ---------------------------------------------------
//
// The same scan, each run taken in one sweep over blocks of sixteen pixels
// that finds its end, notes whether any pixel differed from the fill and
// writes the fill. A block starts at a multiple of 16, so it never crosses
// the end of a row; bit i of a Mask is the pixel block + i. On the page the
// plain scan's library calls are compiled C, and this kernel makes the
// densest world's frames a quarter cheaper there.

#if TARNWICK_FILL_VECTORS
namespace vectors {

typedef uint8_t Pixels __attribute__((vector_size(16)));
typedef int8_t Signed __attribute__((vector_size(16)));
using Mask = uint32_t;

constexpr int width = 16;
constexpr Mask all = 0xFFFF;
static_assert(pageWidth % width == 0);

Pixels load(const uint8_t* p) {
    Pixels v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store(uint8_t* p, Pixels v) { std::memcpy(p, &v, sizeof v); }
Pixels splat(uint8_t value) {
    Pixels v;
    std::memset(&v, value, sizeof v);
    return v;
}
// The lanes equal to value; only this needs the target's own instruction.
Mask equal(Pixels v, Pixels value) {
    const Signed same = v == value;
#if defined(__SSE2__)
    return static_cast<Mask>(_mm_movemask_epi8(reinterpret_cast<__m128i>(same)));
#else
    return static_cast<Mask>(__builtin_wasm_bitmask_i8x16(same));
#endif
}
Pixels select(Pixels mask, Pixels ones, Pixels zeros) { return (ones & mask) | (zeros & ~mask); }

// Lanes below n, for 0 <= n <= 16.
Mask below(int n) { return static_cast<Mask>((uint64_t{1} << n) - 1); }
int lowestLane(Mask m) { return std::countr_zero(m); }
int highestLane(Mask m) { return 31 - std::countl_zero(m); }

// A block's worth of zeros, of ones and of zeros again: a window into it
// is the vector mask of the lanes from, or below, a given one.
constexpr auto laneRamp = [] {
    std::array<uint8_t, 3 * width> ramp{};
    for (int i = width; i < 2 * width; ++i) ramp[i] = 0xFF;
    return ramp;
}();

// The vector mask of lanes from..to-1 of a block.
Pixels lanes(int from, int to) { return load(laneRamp.data() + width - from) & load(laneRamp.data() + 2 * width - to); }

bool anyLane(Pixels v) { return equal(v, Pixels{}) != all; }

struct Fill {
    uint8_t* page;
    FillQueue& queue;
    Pixels fills;
    Pixels borders;
    uint8_t border;
};

// The first pixel of the run that holds x (x not a border pixel).
int runStart(const uint8_t* row, int x, Pixels borders) {
    int block = x & -width;
    Mask found = equal(load(row + block), borders) & below(x - block);
    while (found == 0) {
        if (block == 0) return 0;
        block -= width;
        found = equal(load(row + block), borders);
    }
    return block + highestLane(found) + 1;
}

// The first pixel from x to limit that is not a border pixel, or some x
// past limit.
int nextRun(const uint8_t* row, int x, int limit, Pixels borders) {
    int block = x & -width;
    Mask found = ~equal(load(row + block), borders) & all & ~below(x - block);
    while (found == 0) {
        block += width;
        if (block > limit) return block;
        found = ~equal(load(row + block), borders) & all;
    }
    return block + lowestLane(found);
}

// Whether any pixel from x to limit - 1 differs from the fill.
bool differsFromFill(const uint8_t* row, int x, int limit, Pixels fills) {
    int block = x & -width;
    int lane = x - block;
    for (;;) {
        const int to = limit - block < width ? limit - block : width;
        if (anyLane((load(row + block) ^ fills) & lanes(lane, to))) return true;
        block += width;
        if (block >= limit) return false;
        lane = 0;
    }
}

void scan(const Fill& f, const FillScan r) {
    const int y = r.y + r.direction;
    if (y < 0 || y >= pageHeight) return;
    uint8_t* row = f.page + y * pageWidth;
    const int left = r.left;
    const int right = r.right;
    const int back = -r.direction;

    int x = row[left] != f.border ? runStart(row, left, f.borders) : nextRun(row, left, right, f.borders);
    if (x > right) return;
    bool first = true;
    for (;;) {
        const bool overhangChanged = first && x <= left - 2 && differsFromFill(row, x, left, f.fills);
        int block = x & -width;
        int lane = x - block;
        Pixels pixels = load(row + block);
        Mask borders = equal(pixels, f.borders) & ~below(lane);
        Pixels differ{};  // the pixels filled, each less the fill
        int end = pageWidth;
        if (borders == 0) {
            // The run goes on past its first block; the blocks after it
            // that hold no border pixel are only compared and written.
            const Pixels open = lanes(lane, width);
            differ = (pixels ^ f.fills) & open;
            store(row + block, select(open, f.fills, pixels));
            lane = 0;
            for (block += width; block < pageWidth; block += width) {
                pixels = load(row + block);
                borders = equal(pixels, f.borders);
                if (borders != 0) break;
                differ |= pixels ^ f.fills;
                store(row + block, f.fills);
            }
        }
        if (block < pageWidth) {
            // The block that holds the border pixel ending the run.
            const int stop = lowestLane(borders);
            const Pixels open = lanes(lane, stop);
            differ |= (pixels ^ f.fills) & open;
            store(row + block, select(open, f.fills, pixels));
            end = block + stop;
        }

        if (anyLane(differ)) f.queue.push(scanOf(y, x, end - 1, r.direction));
        if (overhangChanged) f.queue.push(scanOf(y, x, left - 1, back));
        first = false;
        if (end >= right) {
            if (end - 1 >= right + 2) f.queue.push(scanOf(y, right + 1, end - 1, back));
            return;
        }
        x = nextRun(row, end + 1, right, f.borders);
        if (x > right) return;
    }
}

}  // namespace vectors
#endif

// --- Both ---------------------------------------------------------------------------

// Takes the queued scans until none is left, and gives the box of those it
// took: every pixel changed lies in a run that was queued, so the box holds
// them all. A function for each way of scanning rather than one that picks:
// the page's engine runs every function first in quick baseline code and
// recompiles a busy one whole, and the one that runs is then recompiled
// without the one that never does.
template <class Fill>
__attribute__((noinline)) PixelBox drain(const Fill& f, PixelBox box) {
    int top = box.top, bottom = box.bottom, leftmost = box.left, rightmost = box.right;
    while (!f.queue.empty()) {
        const FillScan r = f.queue.pop();
        top = std::min(top, int{r.y});
        bottom = std::max(bottom, int{r.y});
        leftmost = std::min(leftmost, int{r.left});
        rightmost = std::max(rightmost, int{r.right});
        scan(f, r);
    }
    return PixelBox{static_cast<int16_t>(leftmost), static_cast<int16_t>(top), static_cast<int16_t>(rightmost),
                    static_cast<int16_t>(bottom)};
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
    int left = x, end = x + 1;
    while (left > 0 && row[left - 1] != border) --left;
    while (end < pageWidth && row[end] != border) ++end;
    std::memset(row + left, fill, static_cast<size_t>(end - left));
    const int right = end - 1;
    queue.clear();
    queue.push(scanOf(y, left, right, -1));
    queue.push(scanOf(y, left, right, 1));
    const PixelBox seedRun{static_cast<int16_t>(left), y, static_cast<int16_t>(right), y};
    // The noted fills, which run only at start-up, take the rule itself.
#if TARNWICK_FILL_VECTORS
    if (!changedScans) {
        return drain(vectors::Fill{page.data(), queue, vectors::splat(fill), vectors::splat(border), border}, seedRun);
    }
#endif
    return drain(Fill{page.data(), queue, changedScans, fill, border}, seedRun);
}

}  // namespace tarnwick
