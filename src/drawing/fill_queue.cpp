#include "drawing/fill_queue.h"

#include <stdexcept>

#include "common/illegal_function_call.h"

namespace tarnwick {

bool fillKernelSupported(FillKernel kernel) {
    switch (kernel) {
    case FillKernel::portable:
        return true;
    case FillKernel::avx2:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

FillKernel fastestFillKernel() {
    return fillKernelSupported(FillKernel::avx2) ? FillKernel::avx2 : FillKernel::portable;
}

FillQueue::FillQueue() : FillQueue(fastestFillKernel()) {}

FillQueue::FillQueue(FillKernel kernel) : slots_(std::make_unique<FillScan[]>(slotCount)), kernel_(kernel) {
    if (!fillKernelSupported(kernel)) illegalFunctionCall();
}

void FillQueue::overflow() { throw std::length_error("flood fill queue overflow"); }

}  // namespace tarnwick
