#include "hosts/sdl/settings_path.h"

namespace tarnwick::sdl {

namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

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

}  // namespace tarnwick::sdl
