#include "drawing/fill.h"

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
    // The fill in the lanes of `open`, the pixels as they were elsewhere.
    static Pixels fillWhere(Pixels v, Pixels fills, Mask open) {
        const Signed16 on = (lanesFrom(open) & bit) != 0;
        const Pixels mask = reinterpret_cast<Pixels>(on);
        return (fills & mask) | (v & ~mask);
    }

private:
    static constexpr Pixels bit = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    // Byte i holds the byte of open that holds bit i.
    static Pixels lanesFrom(Mask open) {
        const uint8_t low = static_cast<uint8_t>(open);
        const uint8_t high = static_cast<uint8_t>(open >> 8);
        return Pixels{low, low, low, low, low, low, low, low, high, high, high, high, high, high, high, high};
    }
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
    FILL_TARGET static Pixels fillWhere(Pixels v, Pixels fills, Mask open) {
        // Each byte takes the byte of open that holds its bit, then tests it.
        const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(open)), byteOfLane());
        const __m256i bits = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
        const __m256i on = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits);
        return reinterpret_cast<Pixels>(
            _mm256_blendv_epi8(reinterpret_cast<__m256i>(v), reinterpret_cast<__m256i>(fills), on));
    }

private:
    FILL_TARGET static __m256i byteOfLane() {
        return _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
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
