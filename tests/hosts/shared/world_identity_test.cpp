/*
 * Checks how a world is identified: by a hash of its values, with a name that serves only for
 * display. The identity is written as a comment line in a flight script, read back from there, and
 * compared with the world at hand before a flight is played.
 */
#include "hosts/shared/world_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/shared/sha256.h"
#include "world/world_data.h"

namespace tarnwick {
namespace {

TEST(WorldIdentity, AWorldsHashIsThatOfItsValuesOneToALine) {
    const int32_t values[] = {4, -50, 0};
    Sha256 text;
    // Each value is in decimal and ends in a newline, the last one too.
    text.add("4\n-50\n0\n");
    EXPECT_EQ(worldHash(values), text.hex());
    EXPECT_EQ(builtInWorld().name, "built-in");
    EXPECT_EQ(builtInWorld().hash, worldHash(worldData()));
    // The hash decides, not the name: another name with the same values is still built-in, and the
    // name "built-in" with other values is not.
    EXPECT_TRUE(isBuiltIn(WorldIdentity{"mine", worldHash(worldData())}));
    EXPECT_FALSE(isBuiltIn(WorldIdentity{"built-in", worldHash(values)}));
}

TEST(WorldIdentity, AWorldIsNamedAfterItsFile) {
    EXPECT_EQ(worldNameOf("scripts/worlds/towers.world"), "towers");
    EXPECT_EQ(worldNameOf("my.town.txt"), "my.town");
    // A leading dot starts the name, not an extension, so the name never comes out empty here.
    EXPECT_EQ(worldNameOf(".hidden"), ".hidden");
    EXPECT_EQ(worldNameOf("a/b/plain"), "plain");
    EXPECT_EQ(worldNameOf("\x1b[2Jx.world"), "\\x1B[2Jx");
}

TEST(WorldIdentity, TheWorldLineReadsBackAndAnyOtherAfterItsPrefixIsDamaged) {
    const WorldIdentity towers{"the towers", std::string(64, 'a')};
    const std::string line = worldLine(towers);
    EXPECT_EQ(line, "# world sha256:" + std::string(64, 'a') + " the towers\n");
    // The line is read without its newline, so that is cut off first.
    const WorldLineReading read = readWorldLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_EQ(read.kind, WorldLineReading::Kind::Whole);
    EXPECT_EQ(read.world, towers);
    // Each differs slightly from the exact prefix, so it is an ordinary line and not a damaged
    // one.
    for (const char* other : {"# a world", "# world sha256", "#world sha256:", " # world sha256:"}) {
        EXPECT_EQ(readWorldLine(other).kind, WorldLineReading::Kind::None) << other;
    }
    // Where the damage is and what it is; the flight script's tests give the
    // messages whole.
    const std::string prefix = "# world sha256:";
    // Columns count from 1. The prefix fills 1 to 15, so the hash runs from 16 to 79, the space is
    // at 80 and the name starts at 81. With 63 digits, column 79 holds a space where the last
    // digit belongs.
    const std::pair<std::string, size_t> damaged[] = {
        {prefix + std::string(63, 'a') + " x", 79}, {prefix + std::string(64, 'A') + " x", 16},
        {prefix + std::string(64, 'a') + " ", 81},  {prefix + std::string(64, 'a') + "x y", 80},
        {prefix + std::string(65, 'a') + " x", 80}, {prefix + std::string(30, 'a') + "\xC3\xA9", 46},
    };
    for (const auto& [text, column] : damaged) {
        const WorldLineReading reading = readWorldLine(text);
        EXPECT_EQ(reading.kind, WorldLineReading::Kind::Damaged) << text;
        EXPECT_EQ(reading.column, column) << text;
        EXPECT_FALSE(reading.problem.empty()) << text;
    }
}

TEST(WorldIdentity, AFlightPlaysInItsOwnWorldOnlyAndAScriptNamingNoneInAny) {
    const WorldIdentity builtIn = builtInWorld();
    const WorldIdentity towers{"towers", std::string(64, 'b')};
    EXPECT_EQ(worldMismatch(nullptr, towers), "");
    // A renamed world with the same hash still matches.
    EXPECT_EQ(worldMismatch(&towers, WorldIdentity{"renamed", towers.hash}), "");
    // Only the first 12 digits of the hash are shown, and the built-in world is told without any.
    EXPECT_EQ(worldMismatch(&towers, builtIn),
              "the flight was flown in the world \"towers\" (sha256 bbbbbbbbbbbb), not in the built-in world");
    EXPECT_EQ(worldMismatch(&builtIn, towers),
              "the flight was flown in the built-in world, not in the world \"towers\" (sha256 bbbbbbbbbbbb)");
}

}  // namespace
}  // namespace tarnwick
