/*
 * Matches the value of TARNWICK_PRESENT exactly, case included, so "Renderer" gets Automatic and a
 * warning.
 */
#include "hosts/sdl/present_choice.h"

#include <string_view>

#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

PresentChoice presentChoiceFrom(const char* value, std::string& warning) {
    // Cleared before any return, so text left from an earlier call cannot pass for a warning about
    // this value.
    warning.clear();
    if (!value || !*value) return PresentChoice::Automatic;
    const std::string_view asked = value;
    if (asked == "renderer") return PresentChoice::Renderer;
    if (asked == "window-surface") return PresentChoice::WindowSurface;
    warning = "tarnwick: TARNWICK_PRESENT is " + quoted(asked) +
              ", which is neither renderer nor window-surface; the window picks the way itself";
    return PresentChoice::Automatic;
}

}  // namespace tarnwick::sdl
