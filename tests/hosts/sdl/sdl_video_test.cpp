#include "hosts/sdl/sdl_video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/sdl/steady_frame_clock.h"

namespace tarnwick::sdl {
namespace {

// The window in SDL's dummy video driver, which needs no display: its
// pixels are a surface in memory, read back here. Both ways of drawing
// run there, the renderer being SDL's software one.
class SdlVideoScaling : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ::setenv("TARNWICK_PRESENT", GetParam(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        display.setMode();
        // Neighbours differ across and down, so every page pixel's edge
        // shows as a change of colour.
        Page& page = display.drawing();
        for (int y = 0; y < pageHeight; ++y)
            for (int x = 0; x < pageWidth; ++x) page[pixelIndex(x, y)] = static_cast<uint8_t>((x + 3 * y) % 16);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ::unsetenv("TARNWICK_PRESENT");
    }

    // What the window shows breaks of the layout's exact rule: pixels of no
    // page colour, colour changes inside a page pixel, anything but black
    // outside the page.
    int exactFaults(SDL_Window* window, const Layout& layout) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        EXPECT_NE(surface, nullptr);
        if (!surface) return -1;
        const Uint32 rgbBits = surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
        std::vector<Uint32> colours;
        for (const uint32_t rgb : attributeColours(display.palette())) {
            colours.push_back(SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) & rgbBits);
        }
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0) & rgbBits;
        const Rect& a = layout.area;
        // Whatever the surface keeps in its fourth byte is no colour.
        auto at = [&](int x, int y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            return row[x] & rgbBits;
        };
        int faults = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 pixel = at(x, y);
                if (x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) {
                    faults += pixel != black;
                    continue;
                }
                faults += std::find(colours.begin(), colours.end(), pixel) == colours.end();
                faults += x > a.x && (x - a.x) % layout.multiple != 0 && at(x - 1, y) != at(x, y);
                faults += y > a.y && (y - a.y) % layout.multipleDown != 0 && at(x, y - 1) != at(x, y);
            }
        }
        return faults;
    }

    SteadyFrameClock clock;
    RasterDisplay display;
};

// 1280x960: integer is 4 by 4 (1280x800), integer-4:3 3 by 4 (960x800),
// and the 4:3 stretch blends rows.
TEST_P(SdlVideoScaling, EachStepToTheNextModeRedrawsTheWindowInIt) {
    SdlVideo video(clock);
    DesktopOptions options;
    options.windowWidth = 1280;
    options.windowHeight = 960;
    options.framesPerSecond = 0;
    std::string error;
    ASSERT_TRUE(video.open(options, error)) << error;
    video.refresh(display);
    EXPECT_GT(exactFaults(video.window(), layoutFor(1280, 960, ScaleMode::Integer)), 10000);

    for (const ScaleMode mode : {ScaleMode::Integer, ScaleMode::Integer4To3}) {
        SCOPED_TRACE(std::string(scaleModeName(mode)));
        video.cycleScale();
        EXPECT_EQ(video.scale(), mode);
        EXPECT_EQ(exactFaults(video.window(), layoutFor(1280, 960, mode)), 0);
    }
    video.cycleScale();
    EXPECT_EQ(video.scale(), ScaleMode::Stretch4To3);
    EXPECT_GT(exactFaults(video.window(), layoutFor(1280, 960, ScaleMode::Integer)), 10000);
}

TEST_P(SdlVideoScaling, TheWindowOpensInTheModeTheOptionsAsk) {
    SdlVideo video(clock);
    DesktopOptions options;
    options.windowWidth = 1280;
    options.windowHeight = 960;
    options.framesPerSecond = 0;
    options.scale = ScaleMode::Integer4To3;
    std::string error;
    ASSERT_TRUE(video.open(options, error)) << error;
    video.refresh(display);
    EXPECT_EQ(exactFaults(video.window(), layoutFor(1280, 960, ScaleMode::Integer4To3)), 0);
}

std::string drawingName(const ::testing::TestParamInfo<const char*>& drawing) {
    return drawing.param == std::string("renderer") ? "Renderer" : "WindowSurface";
}

INSTANTIATE_TEST_SUITE_P(BothWaysOfDrawing, SdlVideoScaling, ::testing::Values("renderer", "window-surface"),
                         drawingName);

}  // namespace
}  // namespace tarnwick::sdl
