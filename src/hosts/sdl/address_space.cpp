/*
 * Estimates, from this process's resource limits and processor count, whether its address space
 * can hold a software GL driver.
 */
#include "hosts/sdl/address_space.h"

#include <sys/resource.h>

#include <thread>

namespace tarnwick::sdl {

namespace {

constexpr uint64_t mebibyte = uint64_t{1} << 20;
constexpr uint64_t baseBytes = 768 * mebibyte;
constexpr uint64_t arenaBytes = 128 * mebibyte;
// What a thread's stack takes where the stack has no limit.
constexpr uint64_t unlimitedStackBytes = 32 * mebibyte;

}  // namespace

bool leavesRoomForOpenGl(uint64_t limitBytes, unsigned processors, uint64_t stackBytes) {
    // With 4 processors and 8 MiB stacks the need is 768 + 4 * (128 + 8) = 1312 MiB.
    return limitBytes >= baseBytes + uint64_t{processors} * (arenaBytes + stackBytes);
}

bool addressSpaceLeavesRoomForOpenGl() {
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return true;
    rlimit stack{};
    uint64_t stackBytes = unlimitedStackBytes;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY) stackBytes = stack.rlim_cur;
    const unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when the count is unknown; one processor is then assumed.
    return leavesRoomForOpenGl(space.rlim_cur, processors == 0 ? 1 : processors, stackBytes);
}

}  // namespace tarnwick::sdl
