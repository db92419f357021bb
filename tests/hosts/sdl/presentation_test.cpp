#include "hosts/sdl/presentation.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

TEST(Presentation, PageFillsTheLargestCentred4By3AreaWithAWholeMultipleUnderneath) {
    struct Case {
        int w, h;
        Rect area;
        int multiple;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}, 3},      {1920, 1080, {240, 0, 1440, 1080}, 4},  // pillarboxed; 1440/320 = 4.5
        {1000, 1200, {0, 225, 1000, 750}, 3},                                         // letterboxed
        {320, 240, {0, 0, 320, 240}, 1},      {100, 50, {17, 0, 66, 49}, 1},  // smaller than the page: still one
    };
    for (const Case& c : cases) {
        const Layout layout = layoutFor(c.w, c.h);
        EXPECT_EQ(layout.area, c.area) << c.w << "x" << c.h;
        EXPECT_EQ(layout.multiple, c.multiple) << c.w << "x" << c.h;
    }
}

TEST(Presentation, DefaultWindowIsAtLeast960x720WhereTheDesktopAllows) {
    struct Case {
        int dw, dh, w, h;
    };
    // clang-format off
    constexpr Case cases[] = {
        {1280, 1024, 960, 720}, {1920, 1080, 1280, 960}, {3840, 2160, 2560, 1920}, {800, 600, 640, 480},
    };
    // clang-format on
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        defaultWindowSize(c.dw, c.dh, w, h);
        EXPECT_EQ(w, c.w) << c.dw;
        EXPECT_EQ(h, c.h) << c.dw;
    }
}

}  // namespace
}  // namespace tarnwick::sdl
