/*
 * Shows the display's current page in a window and holds the program to the refresh rate. open
 * must succeed before anything is drawn, since the drawing code uses window_, renderer_ and page_
 * unchecked. present converts the page into page_, draws it, by way of scaled_ where render
 * targets work, and presents it; refresh does so only after a change and otherwise just waits.
 * vsync_ decides whether the driver or pace() times a present, and lastPresent_ is the time base
 * for both.
 */
#include "platform/sdl/sdl_video.h"

#include "platform/sdl/presentation.h"
#include "platform/standard_colours.h"

namespace tarnwick::sdl {

// Textures go before the renderer, which would free them itself and leave these pointers stale,
// and the renderer goes before its window. The null tests cover an open that failed partway.
SdlVideo::~SdlVideo() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (page_) SDL_DestroyTexture(page_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlVideo::open(std::string& error) {
    SDL_DisplayMode desktop{};
    int width = 960;
    int height = 720;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        defaultWindowSize(desktop.w, desktop.h, width, height);
    }
    window_ = SDL_CreateWindow("Tarnwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // No hardware renderer: the software one shows the same pixels.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    // The flags asked for are not guaranteed, so the renderer is asked what it really has. If the
    // query fails, both stay false: pace() times the presents and the page is scaled in one step.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              pageWidth, pageHeight);
    if (!page_) {
        error = std::string("cannot create a texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlVideo::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlVideo::upload(const RasterDisplay& display) {
    std::array<Uint32, attributeCount> argb{};
    for (int a = 0; a < attributeCount; ++a) {
        // Two lookups in one: the palette turns an attribute into a standard colour, and the top
        // byte makes it opaque.
        argb[a] = 0xFF000000u | standardColours[display.palette()[a]];
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) != 0) return;
    const Page& page = display.shown();
    for (int y = 0; y < pageHeight; ++y) {
        // pitch is in bytes and may exceed the width of a row, so each row is found by byte offset
        // before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = &page[pixelIndex(0, y)];
        for (int x = 0; x < pageWidth; ++x) row[x] = argb[source[x] & 15];
    }
    SDL_UnlockTexture(page_);
}

// Keeps scaled_ until the multiple changes, as a resize can cause. On failure scaledMultiple_
// returns to 0 and the caller draws page_ directly; the next present tries again.
bool SdlVideo::ensureScaledTarget(int multiple) {
    if (!targets_) return false;
    if (scaled_ && scaledMultiple_ == multiple) return true;
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                pageWidth * multiple, pageHeight * multiple);
    scaledMultiple_ = scaled_ ? multiple : 0;
    if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    return scaled_ != nullptr;
}

void SdlVideo::refresh(const RasterDisplay& display) {
    // Waiting even when nothing is drawn keeps a loop that polls through refresh at the refresh
    // rate instead of spinning.
    if (!dirty_ && display.shown() == lastPage_ && display.palette() == lastPalette_) {
        pace();
        return;
    }
    present(display);
}

void SdlVideo::present(const RasterDisplay& display) {
    lastPage_ = display.shown();
    lastPalette_ = display.palette();
    dirty_ = false;
    upload(display);
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const Layout layout = layoutFor(outputW, outputH);
    const SDL_Rect area{layout.area.x, layout.area.y, layout.area.w, layout.area.h};

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole window is cleared first, so what lies outside area stays black.
    SDL_RenderClear(renderer_);
    if (ensureScaledTarget(layout.multiple) && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scaled_, nullptr, &area);
    } else {
        SDL_RenderCopy(renderer_, page_, nullptr, &area);
    }
    // Without vsync the wait comes before the present, so that frames appear a period apart. With
    // it the present itself should block, and checkVsync times that afterwards.
    if (!vsync_) pace();
    SDL_RenderPresent(renderer_);
    if (vsync_) checkVsync();
}

Uint64 SdlVideo::refreshPeriod() const {
    int rate = 60;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
    // The result is in performance counter ticks; 60 Hz stands in when the display reports no
    // rate.
    return SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
}

void SdlVideo::checkVsync() {
    // Some drivers promise to wait for the vertical refresh and return at
    // once (a virtual X server, for one). If most of the first presents come
    // back much faster than the refresh, pace the presents ourselves.
    constexpr int sampled = 30;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && vsyncSamples_ < sampled) {
        ++vsyncSamples_;
        if (now - lastPresent_ < refreshPeriod() / 2) ++fastPresents_;
        // The verdict falls once, at the thirtieth sample: 21 or more fast presents hand the
        // timing to pace().
        if (vsyncSamples_ == sampled && fastPresents_ > sampled * 2 / 3) vsync_ = false;
    }
    lastPresent_ = now;
}

void SdlVideo::pace() {
    // Without the display's vertical refresh to wait for, wait out a refresh
    // period ourselves, so the title wait and the flight run at the speed
    // they would on a synchronised display.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = refreshPeriod();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && now - lastPresent_ < period) {
        const Uint64 remaining = period - (now - lastPresent_);
        // The delay is cut to whole milliseconds and the loop below waits out the rest. With
        // 1,000,000 ticks a second at 60 Hz, period is 16666; after 5000 ticks 11666 remain,
        // giving an 11 ms delay and about 0.67 ms of looping.
        SDL_Delay(static_cast<Uint32>(remaining * 1000 / frequency));
        while (SDL_GetPerformanceCounter() - lastPresent_ < period) {
        }
    }
    // Taking the actual time, not the planned one, means a late frame is not made up for by
    // shorter ones after it.
    lastPresent_ = SDL_GetPerformanceCounter();
}

}  // namespace tarnwick::sdl
