/*
 * Identifies a world by a hash of its values, writes that identity as a line of a recording, and
 * reads and compares it again. The hash alone decides whether two worlds are the same; the name
 * only serves the messages. The writer and the reader share the prefix, so a change to the line's
 * form must be made in both.
 */
#include "hosts/shared/world_identity.h"

#include <utility>

#include "hosts/shared/printable_text.h"
#include "hosts/shared/sha256.h"
#include "world/world_data.h"

namespace tarnwick {

namespace {

constexpr std::string_view worldLinePrefix = "# world sha256:";
constexpr size_t hashDigits = 64;

bool isHashDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string described(const WorldIdentity& world) {
    if (isBuiltIn(world)) return "the built-in world";
    return "the world " + quoted(world.name) + " (sha256 " + world.hash.substr(0, 12) + ")";
}

}  // namespace

// The line feed after each value keeps neighbours apart: without it 1, 23 and 12, 3 would both
// hash as "123".
std::string worldHash(std::span<const int32_t> values) {
    Sha256 hash;
    for (const int32_t value : values) {
        hash.add(std::to_string(value));
        hash.add("\n");
    }
    return hash.hex();
}

WorldIdentity builtInWorld() { return WorldIdentity{std::string(builtInWorldName), worldHash(worldData())}; }

// The built-in hash is worked out at the first call and kept. The name is not compared, so a world
// file with the same values counts as built-in.
bool isBuiltIn(const WorldIdentity& world) {
    static const std::string builtInHash = worldHash(worldData());
    return world.hash == builtInHash;
}

// The folder goes first, so that a dot in its name cannot cut the result: "old.maps/alps" gives
// "alps". Only the last extension goes ("a.b.world" gives "a.b"), and a leading dot is no
// extension, so ".world" stays whole.
std::string worldNameOf(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (const size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return printable(path);
}

std::string worldLine(const WorldIdentity& world) {
    return std::string(worldLinePrefix) + world.hash + ' ' + printable(world.name) + '\n';
}

WorldLineReading readWorldLine(std::string_view line) {
    WorldLineReading reading;
    if (line.substr(0, worldLinePrefix.size()) != worldLinePrefix) return reading;
    // Columns count from 1, indexes from 0. The prefix is 15 characters long, so the hash begins
    // in column 16.
    const auto damaged = [&](size_t at, std::string problem) {
        reading.kind = WorldLineReading::Kind::Damaged;
        reading.column = at + 1;
        reading.problem = std::move(problem);
        return reading;
    };
    const size_t hashStart = worldLinePrefix.size();
    const size_t hashEnd = hashStart + hashDigits;
    for (size_t at = hashStart; at < hashEnd; ++at) {
        // The end of the line must be tested before line[at] is read. A hash of 10 digits stops
        // here at index 25, reported as column 26.
        if (at == line.size() || line[at] == ' ') {
            return damaged(
                at, "the hash has " + std::to_string(at - hashStart) + " digits, not " + std::to_string(hashDigits));
        }
        if (!isHashDigit(line[at])) {
            return damaged(at, "the hash must be lower-case hexadecimal digits, found " + quoted(line.substr(at, 1)));
        }
    }
    // The loop has proved 64 digits, so hashEnd is at most the line's length and only the end
    // itself needs ruling out before the next character is read.
    if (hashEnd == line.size()) return damaged(hashEnd, "the hash is not followed by a space and the world's name");
    if (isHashDigit(line[hashEnd])) {
        return damaged(hashEnd, "the hash has more than " + std::to_string(hashDigits) + " digits");
    }
    if (line[hashEnd] != ' ') {
        return damaged(hashEnd, "a space must follow the hash, found " + quoted(line.substr(hashEnd, 1)));
    }
    if (hashEnd + 1 == line.size()) return damaged(hashEnd + 1, "the world's name is missing after the hash");
    reading.kind = WorldLineReading::Kind::Whole;
    reading.world.hash = std::string(line.substr(hashStart, hashDigits));
    // Everything after the one space is the name, further spaces included.
    reading.world.name = std::string(line.substr(hashEnd + 1));
    return reading;
}

// Worlds with equal hashes match even if their names differ.
std::string worldMismatch(const WorldIdentity* flown, const WorldIdentity& given) {
    if (!flown || flown->hash == given.hash) return {};
    return "the flight was flown in " + described(*flown) + ", not in " + described(given);
}

}  // namespace tarnwick
