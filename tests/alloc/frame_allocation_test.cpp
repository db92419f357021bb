// The frame loop allocates nothing: every table is sized at start-up. This
// executable replaces the global operator new to count every allocation, so
// it stands apart from the main test binary.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/scripted_flight.h"

namespace {

std::atomic<long> allocationCount{0};

void* allocate(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocationCount;
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a + (size == 0 ? a : 0))) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tarnwick {
namespace {

TEST(FrameAllocation, TheFrameLoopAllocatesNothingOnceStartUpIsDone) {
    // The world tour bounces off a tower and a pyramid, crosses the 16-bit
    // seam both ways and fills the view with a pyramid face.
    testing::ScriptedFlight flight(testing::flightScript("world-tour.txt"));
    const long beforeStartUp = allocationCount.load();
    ASSERT_TRUE(flight.startUp());
    // The tables are made here, so the count is live.
    EXPECT_GT(allocationCount.load(), beforeStartUp);

    const long beforeFlight = allocationCount.load();
    int64_t frames = 0;
    while (flight.runFrame()) ++frames;
    ++frames;
    EXPECT_EQ(frames, flight.scriptFrames());
    EXPECT_EQ(allocationCount.load() - beforeFlight, 0) << "allocations in " << frames << " frames";
}

}  // namespace
}  // namespace tarnwick
