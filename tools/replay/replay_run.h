#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

namespace tarnwick::replay {

constexpr int exitOutput = 3;  // an output could not be written, or memory ran out

// The whole tool: arguments as given after the program name. Trace and
// benchmark lines go to out, messages to errors. Returns the exit status.
int runReplay(const std::vector<std::string>& args, std::FILE* out, std::ostream& errors);

}  // namespace tarnwick::replay
