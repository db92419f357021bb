#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_source.h"
#include "hosts/shared/world_identity.h"
#include "world/world_file.h"

namespace tarnwick {

// A problem of a world file as its author is told it: "FILE:LINE:COLUMN:
// reason" for a refusal, "FILE:LINE:COLUMN: warning: reason" for a warning.
struct WorldMessage {
    bool refusal = true;
    std::string text;
};

// At most this many refusals, and as many warnings, are shown as a world is
// loaded; one more line then tells how many more there are.
constexpr size_t shownWorldMessages = 20;

// The world a flight is flown in: the built-in one, or one read from a
// world file and checked against every table limit, and what its faces,
// dials and objects make, before anything runs.
struct LoadedWorld {
    std::vector<int32_t> values;  // empty for the built-in world
    WorldIdentity identity = builtInWorld();
    // Every refusal and warning of the file read, in the order of the file
    // (by line and column; at one place, in the order they were found),
    // whether or not the world was loaded.
    std::vector<WorldMessage> messages;
    // The warnings to show as the world is loaded: at most
    // shownWorldMessages of them, then the count of the rest.
    std::vector<std::string> warnings;

    // The stream the loader reads.
    std::span<const int32_t> stream() const;
};

// Reads a world file and checks what its records make: every problem of
// both, in the order of the file (by line and column; at one place, in the
// order found), and the values only when none is a refusal.
WorldFile readCheckedWorld(ByteSource& source);

// Reads and checks a world file (readCheckedWorld). False, with its
// refusals one a line (FILE being fileName made printable; at most
// shownWorldMessages, then the count of the rest), when the file breaks a
// rule, or "FILE: cannot read the file: why" when it cannot be read. The
// world is named after the file.
bool loadWorld(ByteSource& source, std::string_view fileName, LoadedWorld& world, std::string& error);
// observer, if given, sees every byte of the file as it is read.
bool loadWorldFile(const std::string& path, LoadedWorld& world, std::string& error, ByteObserver* observer = nullptr);

}  // namespace tarnwick
