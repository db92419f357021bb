#include "drawing/fill.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill_queue.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARNWICK_FILL_AVX2 1
#endif

namespace tarnwick {

namespace {

static_assert(FillQueue::capacity == pageHeight * ((pageWidth + 1) / 2) + 1,
              "the fill queue is sized for this page");

// One bit per pixel of a block, lane 0 the lowest.
using Mask = uint32_t;

// Sixteen pixels in the compiler's portable vectors. Only the mask of the
// lanes that compare equal needs the target's own instruction.
namespace portable {

typedef uint8_t Pixels16 __attribute__((vector_size(16)));
typedef int8_t Signed16 __attribute__((vector_size(16)));

struct Lanes {
    static constexpr int width = 16;
    static constexpr Mask all = 0xFFFF;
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
#elif defined(__wasm_simd128__)
        return static_cast<Mask>(__builtin_wasm_bitmask_i8x16(same));
#else
        // One bit from each byte, gathered into the top byte of a product.
        uint64_t halves[2];
        std::memcpy(halves, &same, sizeof halves);
        constexpr uint64_t lowBitOfEachByte = 0x0101010101010101ull;
        constexpr uint64_t gather = 0x0102040810204080ull;
        const auto bits = [&](uint64_t h) { return static_cast<Mask>(((h & lowBitOfEachByte) * gather) >> 56); };
        return bits(halves[0]) | bits(halves[1]) << 8;
#endif
    }
    static Pixels select(Pixels mask, Pixels ones, Pixels zeros) { return (ones & mask) | (zeros & ~mask); }
};

#define FILL_TARGET
#include "drawing/fill_rows.inc"
#undef FILL_TARGET

}  // namespace portable

#if TARNWICK_FILL_AVX2
// Thirty-two pixels in one AVX2 register.
namespace avx2 {

typedef uint8_t Pixels32 __attribute__((vector_size(32)));
typedef int8_t Signed32 __attribute__((vector_size(32)));

#define FILL_TARGET __attribute__((target("avx2")))

struct Lanes {
    static constexpr int width = 32;
    static constexpr Mask all = 0xFFFFFFFF;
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
        return reinterpret_cast<Pixels>(_mm256_blendv_epi8(reinterpret_cast<__m256i>(zeros),
                                                           reinterpret_cast<__m256i>(ones),
                                                           reinterpret_cast<__m256i>(mask)));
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
#if TARNWICK_FILL_AVX2
    if (queue.kernel() == FillKernel::avx2) {
        avx2::fillFrom(page, queue, x, y, fill, border);
        return;
    }
#endif
    portable::fillFrom(page, queue, x, y, fill, border);
}

}  // namespace tarnwick
