#include "hosts/sdl/settings_writing.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>

#include "hosts/native/atomic_file.h"
#include "hosts/native/command_line.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

constexpr int exitFailure = 1;

// A TOML basic string. Control characters are escaped, since TOML allows
// none raw; other bytes go as they are, and a name that is not UTF-8 then
// fails to read back (see writeSettingsFile).
std::string tomlString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// "key = value", or the line commented out with an example when the
// setting is left to its default.
void line(std::ostream& text, const char* key, bool set, const std::string& value, const std::string& example) {
    text << (set ? "" : "# ") << key << " = " << (set ? value : example) << '\n';
}

// Every folder above path that is missing, made for the owner alone, as
// the XDG rules ask of the configuration folder. False with a reason.
bool makeFolders(const std::string& path, std::string& error) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + printable(folder) + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string settingsText(const DesktopSettings& settings) {
    std::ostringstream text;
    text << "# Tarnwick's settings, read each time tarnwick starts. An option given on\n"
            "# the command line wins over its setting here. A line starting with # is\n"
            "# a comment: take the # away to set what it shows.\n"
            "\n"
            "# Frames per second, 1 to 1000; 0 runs as fast as the drawing allows.\n"
         << "fps = " << settings.framesPerSecond << '\n'
         << "\n"
            "# The folder where F12 saves screenshots, best as a full path (default:\n"
            "# the XDG pictures folder if there is one, else the current folder).\n";
    line(text, "screenshots", !settings.screenshotDir.empty(), tomlString(settings.screenshotDir),
         "\"/path/to/folder\"");
    text << "\n"
            "# How the picture fills the window: \"4:3\" (the largest whole multiple of\n"
            "# the picture, then stretched to 4:3), \"integer\" or \"integer-4:3\". This\n"
            "# version keeps the choice and draws \"4:3\" whatever it is.\n"
         << "scale = " << tomlString(std::string(scaleModeName(settings.scale))) << '\n'
         << "\n"
            "[window]\n"
            "# The window's size in pixels: a width of 320 to 16384 and a height of\n"
            "# 240 to 16384, both or neither (default: the largest multiple of 320x240\n"
            "# that fits the desktop).\n";
    const bool sized = settings.windowWidth > 0 && settings.windowHeight > 0;
    line(text, "width", sized, std::to_string(settings.windowWidth), "1280");
    line(text, "height", sized, std::to_string(settings.windowHeight), "960");
    text << "# Where the window's top left corner opens on the desktop, each -32768 to\n"
            "# 32767 (default: where the window manager puts it).\n";
    line(text, "x", settings.windowX.has_value(), std::to_string(settings.windowX.value_or(0)), "0");
    line(text, "y", settings.windowY.has_value(), std::to_string(settings.windowY.value_or(0)), "0");
    text << "# Whether the window opens in full screen: true or false.\n"
         << "fullscreen = " << (settings.fullScreen ? "true" : "false") << '\n';
    return text.str();
}

int writeSettingsFile(const std::string& path, const DesktopSettings& settings, bool replace, std::ostream& out,
                      std::ostream& errors) {
    const std::string text = settingsText(settings);
    // Only a name of the folder that is not UTF-8 can fail to read back:
    // TOML holds nothing else, and such a file would be refused whole.
    std::ostringstream readBack;
    if (readSettingsText(text, path, readBack) != settings || !readBack.str().empty()) {
        errors << "tarnwick: the screenshot folder's name is not UTF-8, which a settings file cannot hold; "
               << printable(path) << " is not written\n";
        return exitUsage;
    }
    std::string error;
    AtomicFile file;
    if (!makeFolders(path, error) || !file.open(path, error)) {
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }
    // A failed write is told by the commit, with its reason.
    file.write(text.data(), text.size());
    bool taken = false;
    if (!file.commit(replace ? AtomicFile::Placement::Replace : AtomicFile::Placement::NoReplace, error, &taken)) {
        if (taken) {
            errors << "tarnwick: " << printable(path) << " exists; --force replaces it\n";
            return exitUsage;
        }
        errors << "tarnwick: " << error << '\n';
        return exitFailure;
    }
    out << "tarnwick: the settings are written to " << printable(path) << '\n';
    return 0;
}

}  // namespace tarnwick::sdl
