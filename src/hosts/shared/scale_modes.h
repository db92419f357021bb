#pragma once

#include <string_view>

namespace tarnwick {

// How the desktop's picture fills its window (hosts/sdl/presentation.h has
// the rules), which the page offers too beside modes of its own.
enum class ScaleMode { Stretch4To3, Integer, Integer4To3 };

struct ScaleModeEntry {
    ScaleMode mode;
    std::string_view name;
};
// Each mode by the name the settings file, the command line and the page's
// settings give it.
inline constexpr ScaleModeEntry scaleModes[] = {
    {ScaleMode::Stretch4To3, "4:3"},
    {ScaleMode::Integer, "integer"},
    {ScaleMode::Integer4To3, "integer-4:3"},
};

}  // namespace tarnwick
