#include "hosts/shared/loaded_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_source.h"
#include "support/printed_world.h"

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

using testing::PrintedWorld;

struct Loaded {
    bool ok = false;
    LoadedWorld world;
    std::string error;
};

Loaded load(const std::string& text) {
    MemorySource source(text);
    Loaded loaded;
    loaded.ok = loadWorld(source, "w.world", loaded.world, loaded.error);
    return loaded;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(LoadedWorld, AtMostTwentyRefusalsOrWarningsAreShownThenHowManyMore) {
    // 25 objects round the start: a warning each, and the world flies.
    const std::vector<std::string> round(25, "-1000 150 400  0  50");
    const Loaded warned = load(PrintedWorld().add("objects", round).text());
    ASSERT_TRUE(warned.ok) << warned.error;
    EXPECT_EQ(warned.world.messages.size(), 25u);
    ASSERT_EQ(warned.world.warnings.size(), shownWorldMessages + 1);
    EXPECT_EQ(warned.world.warnings[0].substr(0, 33), "w.world:110:1: warning: object 20");
    EXPECT_EQ(warned.world.warnings.back(),
              "w.world: 5 more warnings (tarnwick-replay --check-world w.world lists them all)");

    // 25 objects that list a face the world lacks: refused, one a line.
    const std::vector<std::string> lacking(25, "0 0 0  1 10  50");
    const Loaded refused = load(PrintedWorld().add("objects", lacking).text());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.world.messages.size(), 25u);
    const std::vector<std::string> lines = linesOf(refused.error);
    ASSERT_EQ(lines.size(), shownWorldMessages + 1);
    EXPECT_EQ(lines[0], "w.world:110:10: object 20's face 1 must be 1 to 9 (a face number), found 10");
    EXPECT_EQ(lines.back(), "w.world: 5 more refusals (tarnwick-replay --check-world w.world lists them all)");
    EXPECT_TRUE(refused.world.values.empty());
}

TEST(LoadedWorld, ALineThatHoldsANumberTooFewIsARefusalWhenWhatItMisreadIsRefused) {
    // Face 2's colour left out: face 3 reads as a triangle whose normal base
    // lies on its outline.
    PrintedWorld world;
    world.remove("face 2", 8);
    const Loaded loaded = load(world.text());
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(linesOf(loaded.error),
              (std::vector<std::string>{
                  "w.world:77:1: face 2 holds 7 numbers on its line where its corner count, 4, makes 8: a number may "
                  "be missing here",
                  "w.world:78:4: face 3's normal base (vertex 15) lies on its outline, on its side from corner 3 to 1: "
                  "the face is left unfilled, or, where the fill starts just outside the outline, it runs over the "
                  "whole picture"}));
}

}  // namespace
}  // namespace tarnwick
