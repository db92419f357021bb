#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "hosts/sdl/settings_file.h"

namespace tarnwick::sdl {

// Where the window is and how it shows the picture: its size and place
// when last windowed, whether it is in full screen, and the scaling mode.
// The place is the window's own top left corner; frameLeft and frameTop
// are how far the window manager's frame reaches beyond it (its border
// and title bar), which a window asked to open at a place has it put
// there.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    ScaleMode scale = ScaleMode::Stretch4To3;
    int frameLeft = 0;
    int frameTop = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// What the player changed while flying, to be kept: only those settings
// are written, so that a start that changes nothing writes nothing.
struct WindowChanges {
    std::optional<std::pair<int, int>> size;
    std::optional<std::pair<int, int>> place;  // where the frame's corner goes: the window opens back there
    std::optional<bool> fullScreen;
    std::optional<ScaleMode> scale;
    bool empty() const { return !size && !place && !fullScreen && !scale; }
    bool operator==(const WindowChanges&) const = default;
};

// The changes from before (the window as it first showed) to after (as it
// ended).
WindowChanges windowChanges(const WindowPlacement& before, const WindowPlacement& after);

// Keeps changes in the settings file at path (made if there is none),
// written whole, with the file locked against another tarnwick doing the
// same and read afresh inside the lock, so that what each changed is
// kept. Nothing is written when the file cannot be read whole, or its
// [window] cannot take the keys safely (withWindowChanges). False, with
// one line on errors, when the changes are not kept.
bool rememberWindow(const std::string& path, const WindowChanges& changes, std::ostream& errors);

}  // namespace tarnwick::sdl
