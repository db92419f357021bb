#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_source.h"
#include "hosts/shared/world_identity.h"

namespace tarnwick {

// The world a flight is flown in: the built-in one, or one read from a
// world file and checked against every table limit before anything runs.
struct LoadedWorld {
    std::vector<int32_t> values;  // empty for the built-in world
    WorldIdentity identity = builtInWorld();

    // The stream the loader reads.
    std::span<const int32_t> stream() const;
};

// Reads and checks a world file. False, with "FILE:LINE:COLUMN: reason"
// (FILE being fileName made printable) when the file breaks a rule, or
// "FILE: cannot read the file: why" when it cannot be read. The world is
// named after the file.
bool loadWorld(ByteSource& source, std::string_view fileName, LoadedWorld& world, std::string& error);
// observer, if given, sees every byte of the file as it is read.
bool loadWorldFile(const std::string& path, LoadedWorld& world, std::string& error, ByteObserver* observer = nullptr);

}  // namespace tarnwick
