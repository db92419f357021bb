/*
 * Picks the widest row kernel that the build and the processor can run and allocates the slots,
 * refusing a requested kernel that fails the same support test.
 */
#include "drawing/fill_queue.h"

#include <stdexcept>

#include "common/illegal_function_call.h"
#include "drawing/fill_kernels.h"

namespace tarnwick {

bool fillKernelSupported(FillKernel kernel) {
    switch (kernel) {
    case FillKernel::words: return true;
    case FillKernel::vectors: return TARNWICK_FILL_VECTORS;
    case FillKernel::avx2:
#if TARNWICK_FILL_AVX2
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

FillKernel fastestFillKernel() {
    // Widest first, so the first supported one wins; words needs no test.
    for (FillKernel k : {FillKernel::avx2, FillKernel::vectors})
        if (fillKernelSupported(k)) return k;
    return FillKernel::words;
}

FillQueue::FillQueue() : FillQueue(fastestFillKernel()) {}

FillQueue::FillQueue(FillKernel kernel) : slots_(std::make_unique<FillScan[]>(slotCount)), kernel_(kernel) {
    if (!fillKernelSupported(kernel)) illegalFunctionCall();
}

// push calls this before it writes, so the pending scans are still whole when it throws.
void FillQueue::overflow() { throw std::length_error("flood fill queue overflow"); }

}  // namespace tarnwick
