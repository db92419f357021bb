#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/settings_file.h"

namespace tarnwick::sdl {

// What the desktop program was asked for: the settings, from the command
// line and the settings file, and what only the command line says.
struct DesktopOptions : DesktopSettings {
    std::string recordPath;          // empty: no recording
    std::string playPath;            // empty: fly with the user's input
    std::string worldPath;           // empty: the built-in world
    int displayTimeoutSeconds = 10;  // for the display to answer as the window opens
    std::string configPath;          // empty: the settings file at its default place
    bool writeConfig = false;        // write the settings file instead of flying
    bool force = false;              // and replace one that is there

    // The settings the command line gave, which win over the file's.
    struct Given {
        bool windowSize = false;
        bool fullScreen = false;
        bool framesPerSecond = false;
        bool screenshotDir = false;
        bool scale = false;
    } given;
};

// Parses the arguments after the program's name into options. Returns the
// status to exit with at once (after --help, --version or an error, which
// are written to out and errors), or nothing to go on and fly.
std::optional<int> parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::ostream& out,
                                       std::ostream& errors);

// Takes from the settings file each setting the command line did not give.
void takeFileSettings(const DesktopSettings& file, DesktopOptions& options);

}  // namespace tarnwick::sdl
