#pragma once

#include <string>
#include <vector>

namespace tarnwick::sdl {

// The extensions the X server of DISPLAY offers, asked on a connection of
// its own that is closed again; none when the server cannot be reached.
std::vector<std::string> x11ServerExtensions();

}  // namespace tarnwick::sdl
