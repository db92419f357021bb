#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "hosts/shared/frame_pacer.h"

namespace tarnwick::sdl {

// What the desktop program was asked for on its command line.
struct DesktopOptions {
    bool fullScreen = false;
    int windowWidth = 0;  // 0: the default size for the desktop
    int windowHeight = 0;
    int framesPerSecond = defaultFramesPerSecond;  // 0: as fast as the drawing allows
    std::string recordPath;                        // empty: no recording
    std::string playPath;                          // empty: fly with the user's input
    std::string screenshotDir;                     // empty: the default folder
    std::string worldPath;                         // empty: the built-in world
    int displayTimeoutSeconds = 10;                // for the display to answer as the window opens
};

constexpr int minWindowWidth = 320;
constexpr int minWindowHeight = 240;
constexpr int maxWindowSide = 16384;

// Parses the arguments after the program's name into options. Returns the
// status to exit with at once (after --help, --version or an error, which
// are written to out and errors), or nothing to go on and fly.
std::optional<int> parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::ostream& out,
                                       std::ostream& errors);

}  // namespace tarnwick::sdl
