#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace tarnwick::sdl {

// What ties the window to the menu entry that started it: a panel or a
// window switcher matches the window's class against the entry's
// StartupWMClass, and shows the window's own icon.

// Names the window's class after the application's id, the menu entry's
// name. Before the video starts, which reads it. A class the user sets in
// SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS wins.
void nameWindowClass();

// The 64x64 icon the build draws for the menu entry (cmake/install.cmake),
// carried in the program as its PNG file's bytes rather than read from an
// installed file, so the window has it however the program was started.
extern const uint8_t windowIconPng[];
extern const size_t windowIconPngSize;

// Gives the window that icon. False when it cannot; the window manager then
// shows one of its own, and nothing else changes.
bool setWindowIcon(SDL_Window* window);

}  // namespace tarnwick::sdl
