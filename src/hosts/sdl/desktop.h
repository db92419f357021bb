#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarnwick::sdl {

// The desktop program: its command line, then the flight in a window, flown
// by the user or played from a script, and recorded if asked. Returns the
// exit status.
int runDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors);

}  // namespace tarnwick::sdl
