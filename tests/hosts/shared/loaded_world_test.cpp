#include "hosts/shared/loaded_world.h"

#include <gtest/gtest.h>

#include <string>

#include "support/failing_source.h"

namespace tarnwick {
namespace {

// Positions count from 1: a world file that cannot be read, whether at once
// or part-way, has no place in its text to name.
TEST(LoadedWorld, AFileThatCannotBeReadIsRefusedWithTheSystemsReasonAndNoPosition) {
    LoadedWorld world;
    std::string error;
    EXPECT_FALSE(loadWorldFile("/tmp", world, error));
    EXPECT_EQ(error, "/tmp: cannot read the file: Is a directory");
    EXPECT_FALSE(loadWorldFile("/nonexistent/towers.world", world, error));
    EXPECT_EQ(error, "/nonexistent/towers.world: cannot read the file: No such file or directory");

    testing::FailingSource failing("2  0 0 1 2\n  0 0");
    EXPECT_FALSE(loadWorld(failing, "towers.world", world, error));
    EXPECT_EQ(error, "towers.world: cannot read the file: Input/output error");

    // A broken rule still names its line and column.
    MemorySource broken("2  0 0 1 x\n");
    EXPECT_FALSE(loadWorld(broken, "towers.world", world, error));
    EXPECT_EQ(error, "towers.world:1:10: dial 1's colour attribute must be a whole number, found \"x\"");
}

}  // namespace
}  // namespace tarnwick
