/*
 * Works out the default place of the settings file from two environment variables, and makes the
 * folders above a given path one at a time, from the top down.
 */
#include "hosts/sdl/settings_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// The folder must not be empty, since back() needs a character; isAbsolute has seen to that for
// the callers here.
std::string withSlash(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string defaultSettingsPath(const EnvironmentLookup& environment) {
    const char* config = environment("XDG_CONFIG_HOME");
    const char* home = environment("HOME");
    std::string folder;
    if (isAbsolute(config)) {
        folder = config;
    } else if (isAbsolute(home)) {
        folder = withSlash(home) + ".config";
    } else {
        return {};
    }
    return withSlash(folder) + "tarnwick/tarnwick.toml";
}

bool makeSettingsFolders(const std::string& path, std::string& error) {
    // Starting at 1 skips the root: "/a/b/c.toml" makes /a, then /a/b, and leaves out the name
    // after the last slash.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + printable(folder) + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace tarnwick::sdl
