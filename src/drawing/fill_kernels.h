#pragma once

// Which of the fill's kernels this target compiles: 16-pixel vectors where
// the target has a vector unit whose lane masks the fill can take (SSE2 on
// x86-64, WebAssembly SIMD when the page is built for it), the AVX2 kernel
// on x86, run only where the processor has AVX2. The word kernel is always
// there.

#if defined(__SSE2__) || defined(__wasm_simd128__)
#define TARNWICK_FILL_VECTORS 1
#else
#define TARNWICK_FILL_VECTORS 0
#endif

#if defined(__x86_64__) || defined(__i386__)
#define TARNWICK_FILL_AVX2 1
#else
#define TARNWICK_FILL_AVX2 0
#endif
