#pragma once

#include <string>

namespace tarnwick::sdl {

// How the page is put on view: as the window finds best (sdl_video.h), or
// always through a renderer or always in the window's own pixels, which
// TARNWICK_PRESENT=renderer or =window-surface asks for, to compare them.
enum class PresentChoice { Automatic, Renderer, WindowSurface };

// The choice TARNWICK_PRESENT's value names; null or empty is Automatic.
// Any other value is Automatic too, with warning set to the line that says
// so and names the values taken: a mistyped name must not pass unnoticed.
PresentChoice presentChoiceFrom(const char* value, std::string& warning);

}  // namespace tarnwick::sdl
