#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/sdl/bindings.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/scale_modes.h"

namespace tarnwick::sdl {

constexpr int minWindowWidth = 320;
constexpr int minWindowHeight = 240;
constexpr int maxWindowSide = 16384;
// X11 keeps a window's position in 16 bits.
constexpr int minWindowPosition = -32768;
constexpr int maxWindowPosition = 32767;

// How the picture fills the window (presentation.h has the rules), a table
// the page shares (scale_modes.h).
using tarnwick::ScaleMode;

// "4:3", "integer", "integer-4:3": the names the settings file uses.
std::string_view scaleModeName(ScaleMode mode);
std::optional<ScaleMode> scaleModeNamed(std::string_view name);
// Every mode's name, for a message: quoted, as the file writes them
// ("\"4:3\", \"integer\" or \"integer-4:3\""), or bare, as the command line
// does ("4:3, integer or integer-4:3").
std::string scaleModeNames(bool inQuotes);

// The shortest decimal that reads back as the same number, as TOML writes a
// float ("0.9", "1.0", "inf").
std::string tomlFloat(double value);
// The dead zone's largest share of a stick's travel, as the file writes it.
std::string maxDeadZoneText();

// What a player may keep in the settings file. Each stays at its default
// unless the file or the command line sets it.
struct DesktopSettings {
    int windowWidth = 0;  // 0: the default size for the desktop (the height too)
    int windowHeight = 0;
    std::optional<int> windowX;  // nothing: where the window opens by default
    std::optional<int> windowY;
    bool fullScreen = false;
    int framesPerSecond = defaultFramesPerSecond;  // 0: as fast as the drawing allows
    std::string screenshotDir;                     // empty: the default folder
    ScaleMode scale = ScaleMode::Stretch4To3;
    Bindings bindings = {};  // [keys] and [pad]
    // The window's size, place and full screen kept in the settings file
    // when the player changes them ([window] remember).
    bool keepWindow = true;

    bool operator==(const DesktopSettings&) const = default;
};

// Whether a settings file that is not there is worth a warning: not at the
// default place, where most players have none, but one named on purpose.
enum class MissingFile { Quiet, Warn };

// The settings file's bytes, read whole, or false with what went wrong
// ("cannot be read (Permission denied)", to follow the file's name), and
// nothing when the file is missing and that is quiet.
bool readSettingsBytes(const std::string& path, MissingFile missing, std::string& text, std::string& problem);

// The settings in the file at path. Every problem is one line on warnings
// ("tarnwick: FILE:LINE: ..."), and the setting concerned keeps its
// default: an unknown key, a bad value, a file that cannot be read or is
// not TOML (then every setting does). An action whose list names a key or
// a pad control that is not one is read as if the file left it alone; a key
// or control bound to two actions goes to the first in the file
// (binding_conflicts.h has the whole rule).
DesktopSettings readSettingsFile(const std::string& path, MissingFile missing, std::ostream& warnings);

// The same for text already read; path names it in the warnings.
DesktopSettings readSettingsText(std::string_view text, const std::string& path, std::ostream& warnings);

}  // namespace tarnwick::sdl
