#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarnwick::replay::testing {

// Runs a shell command line that starts the built tool (TOOL in it is
// replaced by the tool's path); the exit status, -1 when a signal ended
// the shell, with what went to stderr.
inline int runShell(std::string command, const std::filesystem::path& errFile, std::string& err) {
    for (size_t at; (at = command.find("TOOL")) != std::string::npos;) command.replace(at, 4, TARNWICK_REPLAY_PATH);
    const int status = std::system(("{ " + command + " ; } 2>" + errFile.string()).c_str());
    std::ifstream in(errFile);
    std::ostringstream text;
    text << in.rdbuf();
    err = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tarnwick::replay::testing
