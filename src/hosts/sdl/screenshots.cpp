#include "hosts/sdl/screenshots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "hosts/native/atomic_file.h"
#include "hosts/native/page_png.h"
#include "hosts/native/small_file.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A user-dirs file that cannot be read whole (a FIFO, a link to /dev/zero,
// a file of megabytes) is taken for none.
std::string userDirsText(const std::string& file) {
    std::string text, problem;
    return readSmallFile(file, text, problem) == SmallFileRead::Read ? text : std::string();
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME put in
// for its leading "$HOME"; the file is read as text, never run.
std::string picturesFromUserDirs(const std::string& file, const std::string& home) {
    std::istringstream in(userDirsText(file));
    std::string found;
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            value.replace(0, 5, home);
        } else if (value.empty() || value.front() != '/') {
            continue;
        }
        found = value;  // the last assignment wins, as when the file is sourced
    }
    return found;
}

}  // namespace

std::string defaultScreenshotFolder(const EnvironmentLookup& environment) {
    const char* homeValue = environment("HOME");
    const std::string home = homeValue ? homeValue : "";
    const char* configValue = environment("XDG_CONFIG_HOME");
    std::string config = configValue && *configValue ? configValue : "";
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::string pictures;
    if (!config.empty() && !home.empty()) pictures = picturesFromUserDirs(config + "/user-dirs.dirs", home);
    if (pictures.empty()) {
        const char* fromEnvironment = environment("XDG_PICTURES_DIR");
        if (fromEnvironment && *fromEnvironment == '/') pictures = fromEnvironment;
    }
    // A pictures folder that is just the home folder is what xdg-user-dirs
    // reports when none is set up; screenshots do not belong there.
    if (isFolder(pictures) && pictures != home && pictures != home + "/") return pictures;
    return ".";
}

std::string screenshotName(int64_t frame, int suffix) {
    char name[48];
    if (suffix == 0) {
        std::snprintf(name, sizeof name, "tarnwick-%06" PRId64 ".png", frame);
    } else {
        std::snprintf(name, sizeof name, "tarnwick-%06" PRId64 "-%d.png", frame, suffix);
    }
    return name;
}

bool saveScreenshot(const std::string& folder, int64_t frame, const Page& page, const Palette& palette,
                    std::string& path, std::string& error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot save a screenshot in " + printable(folder) + ": " + made.message();
        return false;
    }
    constexpr int maxSuffix = 9999;
    for (int suffix = 0; suffix <= maxSuffix; ++suffix) {
        path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + screenshotName(frame, suffix);
        AtomicFile file;
        if (!openPagePng(file, path, page, palette, AtomicFile::Sync::OnCommit, error)) return false;
        bool taken = false;
        if (file.commit(AtomicFile::Placement::NoReplace, error, &taken)) return true;
        if (!taken) return false;
    }
    error = "cannot save a screenshot in " + printable(folder) + ": every name for frame " + std::to_string(frame) +
            " is taken";
    return false;
}

}  // namespace tarnwick
