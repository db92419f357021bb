#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

namespace tarnwick::replay {

// --check-world FILE: every refusal and warning of the world file on out,
// one a line in the order of the file, then "FILE: N refusals, M warnings:
// refused" or "...: it flies". 0 when the world would fly, 2 when it is
// refused or cannot be read (said on errors). The caller flushes out.
int checkWorld(const std::string& path, std::FILE* out, std::ostream& errors);

}  // namespace tarnwick::replay
