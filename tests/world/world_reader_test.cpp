/*
 * Reads a three-value stream to its end and checks that one more read throws and leaves the
 * position at 3, so a refused read is not counted.
 */
#include "world/world_reader.h"

#include <gtest/gtest.h>

#include "common/illegal_function_call.h"

namespace tarnwick {
namespace {

TEST(WorldReader, YieldsEachValueOnceThenRefusesToReadPastTheEnd) {
    constexpr int32_t values[] = {7, -3, 40000};
    WorldReader reader(values);
    EXPECT_EQ(reader.next(), 7);
    EXPECT_EQ(reader.next(), -3);
    EXPECT_EQ(reader.next(), 40000);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_THROW(reader.next(), IllegalFunctionCall);
    EXPECT_EQ(reader.position(), 3);
}

}  // namespace
}  // namespace tarnwick
