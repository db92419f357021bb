#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::sdl {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe, softpipe and swrast, also under zink or a virtual
// machine's driver), where every scaled pixel is the program's own CPU time.
bool namesSoftwareRasterizer(std::string_view glRenderer);

// Whether GL on an X server with these extensions can only draw on the CPU,
// told before any GL is loaded: with neither DRI3 nor DRI2 nor NVIDIA's own
// GLX the client has no way to the graphics hardware (Xvfb, a remote
// server), and Mesa falls back to a software rasteriser. So does a
// LIBGL_ALWAYS_SOFTWARE that is set and not 0 (null when it is not set).
bool glDrawsOnTheCpu(const std::vector<std::string>& serverExtensions, const char* alwaysSoftware);

// Whether the renderer draws on the CPU: SDL's own software renderer, or a
// GL one whose context runs on a software rasteriser. It asks the context
// the renderer made current when it was created.
bool drawsOnTheCpu(SDL_Renderer* renderer);

}  // namespace tarnwick::sdl
