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

// Makes the folders a settings file at path goes in, where they are
// missing, for their owner only (as the XDG folders' rules ask). False
// with the reason when one cannot be made.
bool makeSettingsFolders(const std::string& path, std::string& error);

}  // namespace tarnwick::sdl
