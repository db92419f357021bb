#pragma once

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "hosts/recording/flight_script.h"
#include "hosts/shared/loaded_world.h"

namespace tarnwick {

// --world FILE, the same in both programs.
CLI::Option* addWorldOption(CLI::App& app, std::string& path);

// The world of --world, or the built-in one when path is empty. 0, after
// its warnings one a line ("FILE:LINE:COLUMN: warning: reason"), or
// exitUsage after its refusals ("FILE:LINE:COLUMN: reason").
int loadWorldOption(const std::string& path, LoadedWorld& world, std::ostream& errors);

// A recording played in another world than the one it was flown in would
// fly other frames: 0, or exitUsage after one line naming both worlds.
int checkFlightWorld(const char* program, const std::string& scriptPath, const ParseResult& script,
                     const LoadedWorld& world, std::ostream& errors);

}  // namespace tarnwick
