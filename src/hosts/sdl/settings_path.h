#pragma once

#include <string>

#include "hosts/sdl/screenshots.h"

namespace tarnwick::sdl {

// Where the settings file is when --config does not say:
// tarnwick/tarnwick.toml in $XDG_CONFIG_HOME, or in ~/.config when that is
// not set. Either must be an absolute path; one that is not (empty,
// relative) is ignored, as the XDG folders' rules say. Empty when neither
// names a folder.
std::string defaultSettingsPath(const EnvironmentLookup& environment);

}  // namespace tarnwick::sdl
