/*
 * Identifies a world by a hash of its values and carries that identity through a recording.
 * worldLine writes hash and name as one line and readWorldLine takes them back. Worlds are
 * compared by hash alone, so a renamed world still matches; names serve only the messages.
 */
#include "hosts/shared/world_identity.h"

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

std::string worldHash(std::span<const int32_t> values) {
    Sha256 hash;
    for (const int32_t value : values) {
        hash.add(std::to_string(value));
        // Without the line feed the values 1, 23 and 12, 3 would hash alike.
        hash.add("\n");
    }
    return hash.hex();
}

WorldIdentity builtInWorld() { return WorldIdentity{std::string(builtInWorldName), worldHash(worldData())}; }

bool isBuiltIn(const WorldIdentity& world) {
    // Hashed on the first call and kept for later ones.
    static const std::string builtInHash = worldHash(worldData());
    return world.hash == builtInHash;
}

std::string worldNameOf(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // The folder is already gone, so "a.b/towers" gives "towers", and a leading dot starts no
    // extension: ".world" stays whole.
    if (const size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return printable(path);
}

std::string worldLine(const WorldIdentity& world) {
    return std::string(worldLinePrefix) + world.hash + ' ' + printable(world.name) + '\n';
}

bool readWorldLine(std::string_view line, WorldIdentity& world) {
    if (line.substr(0, worldLinePrefix.size()) != worldLinePrefix) return false;
    line.remove_prefix(worldLinePrefix.size());
    // The shortest line accepted has 64 digits, a space and one character of name. world is
    // written only after every check, so a refused line leaves it unchanged.
    if (line.size() < hashDigits + 2 || line[hashDigits] != ' ') return false;
    for (size_t i = 0; i < hashDigits; ++i) {
        if (!isHashDigit(line[i])) return false;
    }
    world.hash = std::string(line.substr(0, hashDigits));
    world.name = std::string(line.substr(hashDigits + 1));
    return true;
}

std::string worldMismatch(const WorldIdentity* flown, const WorldIdentity& given) {
    if (!flown || flown->hash == given.hash) return {};
    return "the flight was flown in " + described(*flown) + ", not in " + described(given);
}

}  // namespace tarnwick
