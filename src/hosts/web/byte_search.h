#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace tarnwick::web {

// Bit i set where block[i] is c, for the sixteen bytes of block: one load,
// one compare and one bitmask with WebAssembly SIMD. The native build's
// tests of findByte take the plain loop.
inline uint32_t matchMask16(const uint8_t* block, uint8_t c) {
#if defined(__wasm_simd128__)
    return wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(block), wasm_i8x16_splat(static_cast<int8_t>(c))));
#else
    uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) mask |= uint32_t{block[i] == c} << i;
    return mask;
#endif
}

// Bit i set where a[i] and b[i] differ, for sixteen bytes of each.
inline uint32_t differMask16(const uint8_t* a, const uint8_t* b) {
#if defined(__wasm_simd128__)
    return wasm_i8x16_bitmask(wasm_i8x16_ne(wasm_v128_load(a), wasm_v128_load(b)));
#else
    uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) mask |= uint32_t{a[i] != b[i]} << i;
    return mask;
#endif
}

// The first of the n bytes at p that equals c, or null: memchr, sixteen
// bytes at a step. Emscripten's own memchr reads four at a time, and the
// flood fill's search along a row for its border spends much of a frame in
// it.
inline const uint8_t* findByte(const uint8_t* p, uint8_t c, size_t n) {
    if (n < 16) {
        for (size_t i = 0; i < n; ++i) {
            if (p[i] == c) return p + i;
        }
        return nullptr;
    }
    size_t at = 0;
    for (; at + 16 <= n; at += 16) {
        if (const uint32_t mask = matchMask16(p + at, c)) return p + at + __builtin_ctz(mask);
    }
    // The last block overlaps the one before, which held no c, so the first
    // c it holds is past that one.
    if (at < n) {
        if (const uint32_t mask = matchMask16(p + n - 16, c)) return p + n - 16 + __builtin_ctz(mask);
    }
    return nullptr;
}

// memcmp, sixteen bytes at a step: the sign of the first byte that
// differs, a minus b, taken as unsigned; 0 when all n are the same.
// Emscripten's own memcmp takes a byte at a time, and the flood fill asks
// of every long run whether it already holds the fill.
inline int compareBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t at = 0;
    if (n >= 16) {
        for (; at + 16 <= n; at += 16) {
            if (const uint32_t mask = differMask16(a + at, b + at)) {
                const size_t i = at + static_cast<size_t>(__builtin_ctz(mask));
                return a[i] - b[i];
            }
        }
        // As in findByte, the last block overlaps the one before.
        if (at < n) {
            if (const uint32_t mask = differMask16(a + n - 16, b + n - 16)) {
                const size_t i = n - 16 + static_cast<size_t>(__builtin_ctz(mask));
                return a[i] - b[i];
            }
        }
        return 0;
    }
    for (; at < n; ++at) {
        if (a[at] != b[at]) return a[at] - b[at];
    }
    return 0;
}

}  // namespace tarnwick::web
