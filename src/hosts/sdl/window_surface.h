#pragma once

#include <SDL.h>

#include <vector>

#include "display/raster_display.h"
#include "hosts/sdl/page_scaler.h"

namespace tarnwick::sdl {

// Whether the page scaler can draw in pixels of this format: four bytes a
// pixel, every colour channel a whole byte.
bool scalerCanDraw(const SDL_PixelFormat& format);

// The window's own pixels, drawn by the page scaler on the CPU and handed to
// the window system a rectangle of changed rows at a time, with no renderer
// on the window. Where the renderer would scale on the CPU anyway (a
// software GL) this is far cheaper: only the rows that changed are drawn
// and sent, and nothing is drawn twice.
class WindowSurface {
public:
    explicit WindowSurface(SDL_Window* window) : window_(window) {}

    // False when the window has no surface the scaler can draw in.
    bool open();

    // Puts the page on view through the palette; redrawAll after the
    // window's pixels were lost (uncovered, resized).
    void present(const Page& page, const Palette& palette, bool redrawAll);

    // How the page fills the window from the next present on, which then
    // draws all of it.
    void setScale(ScaleMode mode) { scale_ = mode; }

private:
    static bool usable(const SDL_Surface* surface);

    SDL_Window* window_;
    // The surface last drawn in: SDL makes a new one when the window's size
    // changes, and the scaler starts again on it.
    SDL_Surface* surface_ = nullptr;
    void* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    ScaleMode scale_ = ScaleMode::Stretch4To3;
    ScaleMode scaledFor_ = ScaleMode::Stretch4To3;
    PageScaler scaler_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace tarnwick::sdl
