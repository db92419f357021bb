/*
 * Checks how a world is identified by a name and a SHA-256 hash, how that pair is written as a
 * comment line and read back, and how a flight's world is compared with the one at hand. The hash
 * alone decides whether two worlds are the same; the name serves the reader of a message.
 * worldMismatch returns an empty string where the flight may be played.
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
    // Each value is written in decimal and followed by a newline, the last one included; leaving
    // that one out would change the hash.
    text.add("4\n-50\n0\n");
    EXPECT_EQ(worldHash(values), text.hex());
    EXPECT_EQ(builtInWorld().name, "built-in");
    EXPECT_EQ(builtInWorld().hash, worldHash(worldData()));
    // Another name with the built-in hash still counts as built in, while the name "built-in" over
    // other values does not.
    EXPECT_TRUE(isBuiltIn(WorldIdentity{"mine", worldHash(worldData())}));
    EXPECT_FALSE(isBuiltIn(WorldIdentity{"built-in", worldHash(values)}));
}

TEST(WorldIdentity, AWorldIsNamedAfterItsFile) {
    EXPECT_EQ(worldNameOf("scripts/worlds/towers.world"), "towers");
    // Only the last extension is cut off, and a dot that begins the name does not start one.
    EXPECT_EQ(worldNameOf("my.town.txt"), "my.town");
    EXPECT_EQ(worldNameOf(".hidden"), ".hidden");
    EXPECT_EQ(worldNameOf("a/b/plain"), "plain");
    // The escape byte comes out as the four visible characters \x1B, so the name cannot steer a
    // terminal it is printed to.
    EXPECT_EQ(worldNameOf("\x1b[2Jx.world"), "\\x1B[2Jx");
}

TEST(WorldIdentity, TheWorldLineReadsBackAndOnlyItsOwnFormIsTaken) {
    const WorldIdentity towers{"the towers", std::string(64, 'a')};
    const std::string line = worldLine(towers);
    EXPECT_EQ(line, "# world sha256:" + std::string(64, 'a') + " the towers\n");
    WorldIdentity read;
    // The reader expects the line without its newline, so the last character is dropped first.
    ASSERT_TRUE(readWorldLine(std::string_view(line).substr(0, line.size() - 1), read));
    EXPECT_EQ(read, towers);
    // In turn: a digit too few, upper-case digits, an empty name, no space after the hash, and a
    // different opening.
    for (const std::string& other : {std::string("# world sha256:") + std::string(63, 'a') + " x",
                                     std::string("# world sha256:") + std::string(64, 'A') + " x",
                                     std::string("# world sha256:") + std::string(64, 'a') + " ",
                                     std::string("# world sha256:") + std::string(64, 'a') + "x y",
                                     std::string("# a world") + std::string(64, 'a')}) {
        EXPECT_FALSE(readWorldLine(other, read)) << other;
    }
}

TEST(WorldIdentity, AFlightPlaysInItsOwnWorldOnlyAndAScriptNamingNoneInAny) {
    const WorldIdentity builtIn = builtInWorld();
    const WorldIdentity towers{"towers", std::string(64, 'b')};
    EXPECT_EQ(worldMismatch(nullptr, towers), "");
    EXPECT_EQ(worldMismatch(&towers, WorldIdentity{"renamed", towers.hash}), "");
    // The message shows the first 12 of the hash's 64 digits, and names the built-in world without
    // a hash.
    EXPECT_EQ(worldMismatch(&towers, builtIn),
              "the flight was flown in the world \"towers\" (sha256 bbbbbbbbbbbb), not in the built-in world");
    EXPECT_EQ(worldMismatch(&builtIn, towers),
              "the flight was flown in the built-in world, not in the world \"towers\" (sha256 bbbbbbbbbbbb)");
}

}  // namespace
}  // namespace tarnwick
