/*
 * Asks scalerCanDraw about SDL pixel formats and compares the answers with a table. Formats with
 * four bytes a pixel and eight bits a colour channel pass; the others are refused.
 */
#include "hosts/sdl/window_surface.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

TEST(WindowSurface, TheScalerDrawsInFourByteFormatsOfWholeByteChannels) {
    struct Case {
        Uint32 format;
        // Four bytes alone are not enough: ARGB2101010 has them, but its ten-bit channels cross
        // byte borders.
        bool drawn;
    };
    // clang-format off
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, true},    // X11 at depth 24
        {SDL_PIXELFORMAT_ARGB8888, true},  // depth 32
        {SDL_PIXELFORMAT_BGR888, true},
        {SDL_PIXELFORMAT_ABGR8888, true},
        {SDL_PIXELFORMAT_RGBA8888, true},
        {SDL_PIXELFORMAT_RGB565, false},   // depth 16: the renderer draws
        {SDL_PIXELFORMAT_RGB24, false},    // three bytes a pixel
        {SDL_PIXELFORMAT_ARGB2101010, false},
        {SDL_PIXELFORMAT_INDEX8, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // SDL fills in the masks and sizes that belong to the enum value; the description is the
        // test's to free.
        SDL_PixelFormat* format = SDL_AllocFormat(c.format);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(c.format);
        EXPECT_EQ(scalerCanDraw(*format), c.drawn) << SDL_GetPixelFormatName(c.format);
        SDL_FreeFormat(format);
    }
}

}  // namespace
}  // namespace tarnwick::sdl
