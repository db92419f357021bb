#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/raster_display.h"

namespace tarnwick {

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Where screenshots go when no folder is given: the XDG pictures folder
// (XDG_PICTURES_DIR in user-dirs.dirs, or in the environment) where that
// folder exists, else the current folder.
std::string defaultScreenshotFolder(const EnvironmentLookup& environment);

// tarnwick-NNNNNN.png, NNNNNN the frame on view (000000 on the title
// screen), with -1, -2, ... before the extension when a name is taken.
std::string screenshotName(int64_t frame, int suffix);

// Saves the page through the palette as a 320x200 PNG in the folder
// (made if missing) under the first free screenshot name; an existing file
// is never overwritten. Sets path to the file written, or error to one line
// saying why nothing was.
bool saveScreenshot(const std::string& folder, int64_t frame, const Page& page, const Palette& palette,
                    std::string& path, std::string& error);

}  // namespace tarnwick
