#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::replay {

// What the replay tool was asked for on its command line.
struct ReplayOptions {
    std::string scriptPath;
    bool trace = false;
    std::vector<int64_t> dumpFrames;  // sorted, no repeats
    std::string outDir;
    bool bench = false;
    std::string gifPath;  // empty: no GIF
    int gifEvery = 2;
    std::string videoPath;  // empty: no video; "-": the standard output
    int videoScale = 4;
    std::string linkUrl;         // empty: fly the script rather than print its link
    std::string worldPath;       // empty: the built-in world
    bool printWorld = false;     // print the world as a world file, fly nothing
    std::string worldMapPath;    // empty: no map; else draw it, flying only for the track
    std::string checkWorldPath;  // empty: fly; else list the problems of that world file, fly nothing
};

// Parses the arguments after the program's name into options. Returns the
// status to exit with at once (after --help, --version or an error, which
// are written to out and errors), or nothing to go on.
std::optional<int> parseReplayOptions(const std::vector<std::string>& args, ReplayOptions& options, std::ostream& out,
                                      std::ostream& errors);

}  // namespace tarnwick::replay
