#include "hosts/sdl/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

struct ScaleModeEntry {
    ScaleMode mode;
    std::string_view name;
};
constexpr ScaleModeEntry scaleModes[] = {
    {ScaleMode::Stretch4To3, "4:3"},
    {ScaleMode::Integer, "integer"},
    {ScaleMode::Integer4To3, "integer-4:3"},
};

// A settings file is a few dozen lines. Anything as large as this under
// its name (a link to /dev/zero, say) is not one, and reading it would
// never end.
constexpr size_t maxSettingsSize = 1024 * 1024;

// The file's text, or false with what went wrong (nothing when a missing
// file is quiet). Only a regular file is read: a FIFO or a terminal would
// hold up the start until someone wrote to it, and one that is our own
// standard output (--config /dev/stdout) never would.
bool readWhole(const std::string& path, MissingFile missing, std::string& text, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if ((code == ENOENT || code == ENOTDIR) && missing == MissingFile::Quiet) return false;
        problem = std::string("cannot be read (") + std::strerror(code) + ")";
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a settings file";
        ok = false;
    } else if (ok && !S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        ok = false;
    }
    char buffer[8192];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            ok = false;
        } else if (got == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(got) > maxSettingsSize) {
            problem = "is larger than 1 MiB, too large for a settings file";
            ok = false;
        } else {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return ok;
}

// A value as the file wrote it, for a warning.
std::string found(const toml::node& node) {
    if (node.is_table()) return "a table";
    if (node.is_array()) return "a list";
    if (const auto* text = node.as_string()) return quoted(text->get());
    std::ostringstream written;
    node.visit([&](const auto& value) { written << value; });
    return printable(written.str());
}

// A key of the file and whether it was there at all, for settings that
// only count in pairs.
struct Seen {
    bool present = false;
    std::optional<int> value;
    toml::source_region where;
};

// Checks each setting of a parsed file, and keeps the warnings until the
// end so that they come out in the order of the file's lines.
class SettingsReader {
public:
    SettingsReader(const std::string& path, std::ostream& warnings) : path_(path), warnings_(warnings) {}
    ~SettingsReader() {
        std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, text] : found_) {
            warnings_ << "tarnwick: " << printable(path_) << ':' << line << ": " << text << '\n';
        }
    }
    SettingsReader(const SettingsReader&) = delete;
    SettingsReader& operator=(const SettingsReader&) = delete;

    void read(const toml::table& file, DesktopSettings& settings) {
        for (const auto& [key, node] : file) {
            const std::string_view name = key.str();
            if (name == "fps") {
                if (const auto value = number("fps", node, 0, maxFramesPerSecond)) settings.framesPerSecond = *value;
            } else if (name == "screenshots") {
                if (const auto value = folder("screenshots", node)) settings.screenshotDir = *value;
            } else if (name == "scale") {
                if (const auto value = scale(node)) settings.scale = *value;
            } else if (name == "window") {
                readWindow(node, settings);
            } else {
                warn(key.source(), "unknown key " + quoted(name));
            }
        }
    }

private:
    void readWindow(const toml::node& node, DesktopSettings& settings) {
        const toml::table* window = node.as_table();
        if (!window) {
            warn(node.source(), "window must be a table ([window] and its keys under it), found " + found(node));
            return;
        }
        Seen width, height;
        for (const auto& [key, value] : *window) {
            const std::string_view name = key.str();
            if (name == "width") {
                width = {true, number("window.width", value, minWindowWidth, maxWindowSide), key.source()};
            } else if (name == "height") {
                height = {true, number("window.height", value, minWindowHeight, maxWindowSide), key.source()};
            } else if (name == "x") {
                settings.windowX = number("window.x", value, minWindowPosition, maxWindowPosition);
            } else if (name == "y") {
                settings.windowY = number("window.y", value, minWindowPosition, maxWindowPosition);
            } else if (name == "fullscreen") {
                if (const auto* on = value.as_boolean()) {
                    settings.fullScreen = on->get();
                } else {
                    warn(value.source(), "window.fullscreen must be true or false, found " + found(value));
                }
            } else {
                warn(key.source(), "unknown key " + quoted("window." + std::string(name)));
            }
        }
        // A size is both sides or neither. A side that was there but bad
        // has had its warning already.
        if (width.value && height.value) {
            settings.windowWidth = *width.value;
            settings.windowHeight = *height.value;
        } else if (width.value && !height.present) {
            warn(width.where, "window.width needs window.height beside it");
        } else if (height.value && !width.present) {
            warn(height.where, "window.height needs window.width beside it");
        }
    }

    std::optional<int> number(std::string_view name, const toml::node& node, int low, int high) {
        if (const auto* value = node.as_integer(); value && value->get() >= low && value->get() <= high) {
            return static_cast<int>(value->get());
        }
        warn(node.source(), std::string(name) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
                                ", found " + found(node));
        return std::nullopt;
    }

    std::optional<std::string> folder(std::string_view name, const toml::node& node) {
        // A name with a NUL in it would name another folder than it says.
        if (const auto* value = node.as_string();
            value && !value->get().empty() && value->get().find('\0') == std::string::npos) {
            return value->get();
        }
        warn(node.source(), std::string(name) + " must be a folder's name in quotes, found " + found(node));
        return std::nullopt;
    }

    std::optional<ScaleMode> scale(const toml::node& node) {
        if (const auto* value = node.as_string()) {
            if (const auto mode = scaleModeNamed(value->get())) return mode;
        }
        warn(node.source(), "scale must be \"4:3\", \"integer\" or \"integer-4:3\", found " + found(node));
        return std::nullopt;
    }

    void warn(const toml::source_region& where, std::string text) {
        found_.emplace_back(where.begin.line, std::move(text));
    }

    const std::string& path_;
    std::ostream& warnings_;
    std::vector<std::pair<toml::source_index, std::string>> found_;
};

}  // namespace

std::string_view scaleModeName(ScaleMode mode) {
    for (const ScaleModeEntry& entry : scaleModes) {
        if (entry.mode == mode) return entry.name;
    }
    return scaleModes[0].name;
}

std::optional<ScaleMode> scaleModeNamed(std::string_view name) {
    for (const ScaleModeEntry& entry : scaleModes) {
        if (entry.name == name) return entry.mode;
    }
    return std::nullopt;
}

DesktopSettings readSettingsFile(const std::string& path, MissingFile missing, std::ostream& warnings) {
    std::string text, problem;
    if (!readWhole(path, missing, text, problem)) {
        if (!problem.empty()) {
            warnings << "tarnwick: " << printable(path) << ": " << problem
                     << "; every setting is left at its default\n";
        }
        return {};
    }
    return readSettingsText(text, path, warnings);
}

DesktopSettings readSettingsText(std::string_view text, const std::string& path, std::ostream& warnings) {
    DesktopSettings settings;
    toml::table file;
    try {
        file = toml::parse(text, path);
    } catch (const toml::parse_error& error) {
        warnings << "tarnwick: " << printable(path) << ':' << error.source().begin.line << ": not TOML ("
                 << printable(error.description()) << "); every setting is left at its default\n";
        return settings;
    }
    SettingsReader(path, warnings).read(file, settings);
    return settings;
}

}  // namespace tarnwick::sdl
