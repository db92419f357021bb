/*
 * Draws a page straight into the window's own pixels and sends on the rectangles that changed.
 * Each present fetches the surface afresh, tests it with the same check open uses, and resets the
 * scaler if the surface or scale differs from last time. The palette is then turned into pixels of
 * the surface's format, the scaler draws, and the rectangles it returns go to SDL.
 */
#include "hosts/sdl/window_surface.h"

#include <cstdint>

#include "hosts/shared/page_colours.h"

namespace tarnwick::sdl {

namespace {

// A zero mask is a channel the format lacks, which passes. Otherwise no bits may be lost and the
// channel must start on a byte boundary: 5-bit red has a loss of 3 and fails.
bool wholeByte(Uint32 mask, Uint8 shift, Uint8 loss) { return mask == 0 || (loss == 0 && shift % 8 == 0); }

}  // namespace

bool scalerCanDraw(const SDL_PixelFormat& format) {
    // The colour masks are tested for zero here because wholeByte accepts an absent channel; only
    // alpha may be absent.
    return format.BytesPerPixel == 4 && format.Rmask && format.Gmask && format.Bmask &&
           wholeByte(format.Rmask, format.Rshift, format.Rloss) &&
           wholeByte(format.Gmask, format.Gshift, format.Gloss) &&
           wholeByte(format.Bmask, format.Bshift, format.Bloss) && wholeByte(format.Amask, format.Ashift, format.Aloss);
}

bool WindowSurface::open() { return usable(SDL_GetWindowSurface(window_)); }

// Rows of whole pixels too: the scaler writes them as 32-bit words.
bool WindowSurface::usable(const SDL_Surface* surface) {
    return surface && surface->pixels && scalerCanDraw(*surface->format) && surface->pitch % 4 == 0 &&
           reinterpret_cast<uintptr_t>(surface->pixels) % alignof(uint32_t) == 0;
}

void WindowSurface::present(const Page& page, const Palette& palette, bool redrawAll) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // No surface for now (a resize that failed): the next frame tries again.
    if (!usable(surface)) return;
    // The pixel pointer and size are compared as well as the surface, since a new surface can be
    // given the old one's address.
    if (surface != surface_ || surface->pixels != pixels_ || surface->w != width_ || surface->h != height_ ||
        scale_ != scaledFor_) {
        surface_ = surface;
        pixels_ = surface->pixels;
        width_ = surface->w;
        height_ = surface->h;
        scaledFor_ = scale_;
        scaler_.setOutput(width_, height_, scale_);
        // Room for every other row to change alone: 5 rows give at most 3 separate runs, and 5 / 2
        // + 1 is 3.
        rects_.reserve(static_cast<size_t>(height_) / 2 + 1);
    }
    if (redrawAll) scaler_.redrawAll();

    PixelColours colours{};
    const AttributeColours rgb = attributeColours(palette);
    for (int a = 0; a < attributeCount; ++a) {
        colours[a] = SDL_MapRGB(surface->format, (rgb[a] >> 16) & 0xFF, (rgb[a] >> 8) & 0xFF, rgb[a] & 0xFF);
    }
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const std::vector<Rect>& written =
        scaler_.draw(page, colours, black, static_cast<uint8_t*>(surface->pixels), surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (written.empty()) return;
    rects_.clear();
    for (const Rect& r : written) rects_.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace tarnwick::sdl
