/*
 * Tells whether drawing will cost CPU time, at two moments: glDrawsOnTheCpu judges from the X
 * server's extensions before GL is loaded, and drawsOnTheCpu asks a renderer that exists, passing
 * its GL_RENDERER string to namesSoftwareRasterizer.
 */
#include "hosts/sdl/software_rendering.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tarnwick::sdl {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);

// Keep these in lower case: they are searched for in a lowered copy of the name, anywhere in it.
constexpr std::array<std::string_view, 4> softwareNames = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

// The X extensions through which a GL client reaches the graphics hardware.
constexpr std::array<std::string_view, 3> directRendering = {"DRI3", "DRI2", "NV-GLX"};

}  // namespace

bool namesSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned parameter matters, as std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(softwareNames.begin(), softwareNames.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool glDrawsOnTheCpu(const std::vector<std::string>& serverExtensions, const char* alwaysSoftware) {
    if (alwaysSoftware && *alwaysSoftware && std::string_view(alwaysSoftware) != "0") return true;
    // One match is enough for hardware; an empty list counts as CPU drawing.
    return std::none_of(serverExtensions.begin(), serverExtensions.end(), [](const std::string& extension) {
        return std::find(directRendering.begin(), directRendering.end(), extension) != directRendering.end();
    });
}

bool drawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Whatever cannot be found out, here or below, counts as not drawing on the CPU.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string_view name = info.name;
    if (name == "software") return true;
    // The prefix takes in "opengles2" too. glGetString needs a current context, so that is checked
    // before the call.
    if (name.substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext()) return false;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* renderedBy = getString(glRendererName);
    return renderedBy && namesSoftwareRasterizer(reinterpret_cast<const char*>(renderedBy));
}

}  // namespace tarnwick::sdl
