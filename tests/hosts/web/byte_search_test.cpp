#include "hosts/web/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace tarnwick::web {
namespace {

// Lengths either side of the sixteen-byte steps, up to a whole row; every
// start offset within a block, so the overlapping last block falls on
// every alignment.
constexpr size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 49, 320};
constexpr size_t maxLength = 320;
constexpr size_t offsets = 16;

int sign(int v) { return (v > 0) - (v < 0); }

// A mark at each position from before the start to past the end (where
// it must not be found), the C library's answer being the one to match.
TEST(ByteSearch, FindsTheFirstMatchWithinTheLengthAsMemchrDoes) {
    std::array<uint8_t, maxLength + offsets + 8> bytes{};
    for (const size_t n : lengths) {
        for (size_t offset = 0; offset < offsets; ++offset) {
            const uint8_t* p = bytes.data() + offset;
            for (int mark = -1; mark <= static_cast<int>(n) + 1; ++mark) {
                bytes.fill(7);
                if (mark >= 0) bytes[offset + mark] = 9;
                // A later match, which the first must hide.
                if (mark >= 0 && offset + mark + 3 < bytes.size()) bytes[offset + mark + 3] = 9;
                EXPECT_EQ(findByte(p, 9, n), std::memchr(p, 9, n)) << "length " << n << ", offset " << offset
                                                                   << ", mark " << mark;
            }
        }
    }
}

TEST(ByteSearch, ComparesAsMemcmpDoesWithBytesTakenAsUnsigned) {
    std::array<uint8_t, maxLength + offsets + 8> a{};
    std::array<uint8_t, maxLength + offsets + 8> b{};
    for (const size_t n : lengths) {
        for (size_t offset = 0; offset < offsets; ++offset) {
            for (int at = -1; at <= static_cast<int>(n); ++at) {
                for (const uint8_t differing : {uint8_t{3}, uint8_t{200}}) {
                    a.fill(7);
                    b.fill(7);
                    if (at >= 0) a[offset + at] = differing;
                    // A later difference the other way, which the first must hide.
                    if (at >= 0 && offset + at + 5 < b.size()) b[offset + at + 5] = 250;
                    EXPECT_EQ(sign(compareBytes(a.data() + offset, b.data() + offset, n)),
                              sign(std::memcmp(a.data() + offset, b.data() + offset, n)))
                        << "length " << n << ", offset " << offset << ", difference at " << at;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarnwick::web
