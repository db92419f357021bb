#pragma once

#include <cstdint>

namespace tarnwick::sdl {

// Whether an address space of limitBytes leaves a GL driver room to map
// itself. Mesa's software GL starts a thread per processor, and each
// thread's first allocation reserves a 128 MiB malloc arena besides its
// stack; where a reservation fails it faults inside the driver instead of
// failing the context. Measured under Xvfb on 15 processors: faults from
// about 2.4 GB down, none above; at 4 and 8 threads, faults up to 0.9 and
// 1.5 GB, with working limits mixed among them. The estimate, 768 MiB and
// the arena and stack for each processor, lies above every fault seen.
bool leavesRoomForOpenGl(uint64_t limitBytes, unsigned processors, uint64_t stackBytes);

// The same for this process, under its RLIMIT_AS and RLIMIT_STACK (true
// when the address space is not limited).
bool addressSpaceLeavesRoomForOpenGl();

}  // namespace tarnwick::sdl
