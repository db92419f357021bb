#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/page_output.h"
#include "platform/raster_display.h"

namespace tarnwick::sdl {

// The window that shows the shown page: converted through the palette into a
// streaming texture, scaled by a whole multiple with nearest-neighbour, then
// to the 4:3 area with linear filtering, letterboxed in black.
class SdlVideo final : public PageOutput {
public:
    SdlVideo() = default;
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Opens the window; false with a reason when no window can be had.
    bool open(std::string& error);

    void pageShown(const RasterDisplay& display) override { present(display); }
    // The title wait refreshes at every poll: a page that has not changed is
    // not drawn again, only waited for, so the wait costs next to nothing.
    void refresh(const RasterDisplay& display) override;

    void toggleFullScreen();
    // The window needs drawing again (uncovered, resized).
    void markDirty() { dirty_ = true; }

private:
    void present(const RasterDisplay& display);
    void upload(const RasterDisplay& display);
    bool ensureScaledTarget(int multiple);
    void pace();
    void checkVsync();
    Uint64 refreshPeriod() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* page_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int scaledMultiple_ = 0;
    bool vsync_ = false;
    bool targets_ = false;
    Uint64 lastPresent_ = 0;
    bool dirty_ = true;
    Page lastPage_{};
    Palette lastPalette_{};
    int vsyncSamples_ = 0;
    int fastPresents_ = 0;
};

}  // namespace tarnwick::sdl
