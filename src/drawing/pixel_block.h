#pragma once

#include <cstdint>
#include <cstring>

namespace tarnwick {

// Sixteen pixels in the compiler's portable vectors (SSE2, or WebAssembly
// SIMD in the page), for the cockpit's writes and checks that go a block at
// a time. Loads and stores take any address.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));

inline Pixels16 load16(const uint8_t* p) {
    Pixels16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store16(uint8_t* p, Pixels16 v) { std::memcpy(p, &v, sizeof v); }

}  // namespace tarnwick
