#pragma once

#include <SDL.h>

#include <string_view>

namespace tarnwick::sdl {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe, softpipe and swrast, also under zink or a virtual
// machine's driver), where every scaled pixel is the program's own CPU time.
bool namesSoftwareRasterizer(std::string_view glRenderer);

// Whether the renderer draws on the CPU: SDL's own software renderer, or a
// GL one whose context runs on a software rasteriser. It asks the context
// the renderer made current when it was created.
bool drawsOnTheCpu(SDL_Renderer* renderer);

}  // namespace tarnwick::sdl
