#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/sdl/window_memory.h"

namespace tarnwick::sdl {

// The settings file's text with changes set in its [window] table (width,
// height, x, y, fullscreen, scale) and everything else as the player wrote
// it: comments, other settings, their order and the file's line ends. A key
// already there has its value replaced where it stands; a missing one goes
// after the table's last key, or under its header, and a missing table at
// the end. A scale the file sets at the top, as older files do, is changed
// there.
//
// Nothing, with why (to follow the file's name in a message), where no key
// can be added safely: the text is not TOML, or [window] is not a table of
// its own header (an inline table, dotted window.width keys), or it holds a
// table ([window.size]), or the new text would not read back as the old
// settings with only the changes made.
std::optional<std::string> withWindowChanges(std::string_view text, const WindowChanges& changes, std::string& why);

}  // namespace tarnwick::sdl
