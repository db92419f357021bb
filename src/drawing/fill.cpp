#include "drawing/fill.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"

#include "drawing/fill_kernels.h"

#if TARNWICK_FILL_AVX2
#include <immintrin.h>
#endif

namespace tarnwick {

namespace {

static_assert(FillQueue::capacity == pageHeight * ((pageWidth + 1) / 2) + 1, "the fill queue is sized for this page");

// The queue as a fill hands it scans. Every fill but a noted one makes no
// difference between its pushes.
struct Pushes {
    FillQueue& queue;
    void push(FillScan scan) const { queue.push(scan); }
    void pushChanged(FillScan scan) const { queue.push(scan); }
};

// The same, writing down each scan that a changed pixel queued.
struct NotedPushes {
    FillQueue& queue;
    std::vector<FillScan>& changed;
    void push(FillScan scan) const { queue.push(scan); }
    void pushChanged(FillScan scan) const {
        changed.push_back(scan);
        queue.push(scan);
    }
};

// One bit per pixel of a block, lane 0 the lowest.
using Mask = uint32_t;

// Eight pixels in a 64-bit word, for a target without a vector unit.
namespace words {

// A row of every attribute, for comparing a run against in one call.
constexpr auto uniformRows = [] {
    std::array<std::array<uint8_t, pageWidth>, attributeCount> rows{};
    for (int a = 0; a < attributeCount; ++a) rows[a].fill(static_cast<uint8_t>(a));
    return rows;
}();

struct Lanes {
    static constexpr int width = 8;
    static constexpr Mask all = 0xFF;
    static constexpr bool longRunsByLibrary = true;
    using Pixels = uint64_t;

    static const uint8_t* uniformRow(uint8_t attribute) { return uniformRows[attribute].data(); }

    static Pixels load(const uint8_t* p) {
        Pixels w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static void store(uint8_t* p, Pixels w) { std::memcpy(p, &w, sizeof w); }
    static Pixels splat(uint8_t value) { return value * everyByte; }
    static Mask equal(Pixels w, Pixels value) {
        // The high bit of every byte that is zero, and of no other: the
        // sum never carries from one byte into the next. The bits are then
        // gathered into the top byte of a product.
        const uint64_t x = w ^ value;
        const uint64_t zeros = ~(((x & lowBits) + lowBits) | x) & highBits;
        return static_cast<Mask>(((zeros >> 7) * gather) >> 56);
    }
    static Pixels select(Pixels mask, Pixels ones, Pixels zeros) { return (ones & mask) | (zeros & ~mask); }

private:
    static constexpr uint64_t everyByte = 0x0101010101010101ull;
    static constexpr uint64_t highBits = 0x8080808080808080ull;
    static constexpr uint64_t lowBits = 0x7F7F7F7F7F7F7F7Full;
    static constexpr uint64_t gather = 0x0102040810204080ull;
};

#define FILL_TARGET
#include "drawing/fill_rows.inc"
#undef FILL_TARGET

}  // namespace words

#if TARNWICK_FILL_VECTORS
// Sixteen pixels in the compiler's portable vectors. Only the mask of the
// lanes that compare equal needs the target's own instruction.
namespace vectors {

typedef uint8_t Pixels16 __attribute__((vector_size(16)));
typedef int8_t Signed16 __attribute__((vector_size(16)));

struct Lanes {
    static constexpr int width = 16;
    static constexpr Mask all = 0xFFFF;
    static constexpr bool longRunsByLibrary = false;
    static const uint8_t* uniformRow(uint8_t) { return nullptr; }
    using Pixels = Pixels16;

    static Pixels load(const uint8_t* p) {
        Pixels v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(uint8_t* p, Pixels v) { std::memcpy(p, &v, sizeof v); }
    static Pixels splat(uint8_t value) {
        Pixels v;
        std::memset(&v, value, sizeof v);
        return v;
    }
    static Mask equal(Pixels v, Pixels value) {
        const Signed16 same = v == value;
#if defined(__SSE2__)
        return static_cast<Mask>(_mm_movemask_epi8(reinterpret_cast<__m128i>(same)));
#else
        return static_cast<Mask>(__builtin_wasm_bitmask_i8x16(same));
#endif
    }
    static Pixels select(Pixels mask, Pixels ones, Pixels zeros) { return (ones & mask) | (zeros & ~mask); }
};

#define FILL_TARGET
#include "drawing/fill_rows.inc"
#undef FILL_TARGET

}  // namespace vectors
#endif

#if TARNWICK_FILL_AVX2
// Thirty-two pixels in one AVX2 register.
namespace avx2 {

typedef uint8_t Pixels32 __attribute__((vector_size(32)));
typedef int8_t Signed32 __attribute__((vector_size(32)));

#define FILL_TARGET __attribute__((target("avx2")))

struct Lanes {
    static constexpr int width = 32;
    static constexpr Mask all = 0xFFFFFFFF;
    static constexpr bool longRunsByLibrary = false;
    FILL_TARGET static const uint8_t* uniformRow(uint8_t) { return nullptr; }
    using Pixels = Pixels32;

    FILL_TARGET static Pixels load(const uint8_t* p) {
        Pixels v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    FILL_TARGET static void store(uint8_t* p, Pixels v) { std::memcpy(p, &v, sizeof v); }
    FILL_TARGET static Pixels splat(uint8_t value) {
        return reinterpret_cast<Pixels>(_mm256_set1_epi8(static_cast<char>(value)));
    }
    FILL_TARGET static Mask equal(Pixels v, Pixels value) {
        const Signed32 same = v == value;
        return static_cast<Mask>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(same)));
    }
    FILL_TARGET static Pixels select(Pixels mask, Pixels ones, Pixels zeros) {
        return reinterpret_cast<Pixels>(_mm256_blendv_epi8(
            reinterpret_cast<__m256i>(zeros), reinterpret_cast<__m256i>(ones), reinterpret_cast<__m256i>(mask)));
    }
};

#include "drawing/fill_rows.inc"
#undef FILL_TARGET

}  // namespace avx2
#endif

}  // namespace

void floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute) {
    if (fillAttribute < 0 || fillAttribute >= attributeCount) illegalFunctionCall();
    if (borderAttribute < 0 || borderAttribute >= attributeCount) illegalFunctionCall();
    Page& page = display.drawing();
    const uint8_t fill = static_cast<uint8_t>(fillAttribute);
    const uint8_t border = static_cast<uint8_t>(borderAttribute);
    if (!onPage(x, y) || page[pixelIndex(x, y)] == border) return;
    // Every kernel decides alike; the word kernel, there on every target,
    // takes the noted fills, which run only at start-up.
    if (std::vector<FillScan>* changed = queue.noting()) {
        words::fillFrom(page, queue, NotedPushes{queue, *changed}, x, y, fill, border);
        return;
    }
    const Pushes pushes{queue};
    switch (queue.kernel()) {
    case FillKernel::avx2:
#if TARNWICK_FILL_AVX2
        avx2::fillFrom(page, queue, pushes, x, y, fill, border);
        return;
#endif
    case FillKernel::vectors:
#if TARNWICK_FILL_VECTORS
        vectors::fillFrom(page, queue, pushes, x, y, fill, border);
        return;
#endif
    case FillKernel::words: break;
    }
    words::fillFrom(page, queue, pushes, x, y, fill, border);
}

}  // namespace tarnwick
