#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::sdl {

// Where the window was and how large, for the next start: its size and
// place when it was last windowed, and whether it ended in full screen.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The settings file's text with [window]'s width, height, x, y and
// fullscreen set to placement, and everything else as the player wrote
// it: comments, other settings and their order. A key already there has
// its value replaced where it stands; a missing one is added after the
// table's last key, and a missing table at the end. Given where the window
// was before, only what changed is set: the size, the place, full screen.
// Nothing when the text is not TOML or its window is written so that no key
// can be added in place (an inline table, or not a table).
std::optional<std::string> withWindowPlacement(std::string_view text, const WindowPlacement& placement,
                                               const WindowPlacement* before = nullptr);

// Keeps what changed from before to placement in the settings file at path
// (made if there is none), written whole. False, with one line on errors,
// when it cannot be.
bool rememberWindow(const std::string& path, const WindowPlacement& before, const WindowPlacement& placement,
                    std::ostream& errors);

}  // namespace tarnwick::sdl
