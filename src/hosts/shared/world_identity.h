#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

// Which world a flight is flown in: a name for people and a hash of its
// values that tells worlds apart. The hash is SHA-256 of the world's
// canonical stream: each value in decimal, '-' before a negative one,
// followed by a line feed (the built-in world begins "4\n100\n180\n"), so
// comments, spacing and the way a number is written never change it.
struct WorldIdentity {
    std::string name;
    std::string hash;  // 64 lower-case hexadecimal digits
    bool operator==(const WorldIdentity&) const = default;
};

constexpr std::string_view builtInWorldName = "built-in";

std::string worldHash(std::span<const int32_t> values);
WorldIdentity builtInWorld();
bool isBuiltIn(const WorldIdentity& world);

// The name a world file gives its world: the file's name without its folder
// and its last extension ("worlds/towers.world" is "towers"), made printable.
std::string worldNameOf(std::string_view path);

// A recording names the world it was flown in with a comment line after its
// first, "# world sha256:HASH NAME". Flights in the built-in world have none
// and keep the format they always had.
std::string worldLine(const WorldIdentity& world);

// What a line (without its end) is as a world line. One that begins
// "# world sha256:" is a world line, whole or damaged: a damaged one is not
// taken for a comment, since the flight it heads would then fly in any world.
struct WorldLineReading {
    enum class Kind { None, Whole, Damaged };
    Kind kind = Kind::None;
    WorldIdentity world;  // when Whole
    size_t column = 0;    // when Damaged: its first bad character, from 1
    std::string problem;  // when Damaged: what is wrong there
};
WorldLineReading readWorldLine(std::string_view line);

// Empty when a flight flown in flown may be played in given; else why not,
// naming both worlds. A script that names no world flies in any.
std::string worldMismatch(const WorldIdentity* flown, const WorldIdentity& given);

}  // namespace tarnwick
