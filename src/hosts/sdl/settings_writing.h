#pragma once

#include <iosfwd>
#include <string>

#include "hosts/sdl/settings_file.h"

namespace tarnwick::sdl {

// The settings as a settings file to start from: every setting with a
// comment saying what it is and what it may be. A setting left to follow
// the desktop (the window's size and place, the screenshot folder) is
// written commented out, as an example, so that it goes on following it.
// Reads back as the same settings.
std::string settingsText(const DesktopSettings& settings);

// Writes settingsText(settings) to path, whole or not at all, making its
// folder (the owner's only) when there is none. A file already there (or
// a link) is replaced only when replace is set; a pipe, a terminal or a
// device takes the text as it is. The status: 0, with a line naming the
// file on out (on errors when path is the standard output, which out is
// taken to be); exitUsage when the file exists; 1 when it cannot be
// written, or is a pipe that no one reads. Reasons go to errors.
int writeSettingsFile(const std::string& path, const DesktopSettings& settings, bool replace, std::ostream& out,
                      std::ostream& errors);

}  // namespace tarnwick::sdl
