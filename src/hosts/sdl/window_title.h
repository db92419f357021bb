#pragma once

#include <SDL.h>

#include <string>

namespace tarnwick::sdl {

// Gives the window a title in UTF-8. On X11 the title bar's text
// (_NET_WM_NAME) is set here as it is, whatever the program's locale: SDL
// converts it through the locale, and in the C locale a title with a dash
// in it never reaches the title bar. WM_NAME, for older window managers,
// gets the title in ASCII.
void setWindowTitle(SDL_Window* window, const std::string& title);

}  // namespace tarnwick::sdl
