/*
 * Checks the arithmetic that places a 320 by 200 page in a window, with plain numbers and no
 * window opened. layoutFor turns an output size and a scale mode into a centred area, the whole
 * multiples across and down, and a smoothing flag. The tests of stepping and captions build on the
 * same sizes, since whether two modes look alike depends on what fits. The last test covers the
 * size a window first gets on a given desktop.
 */
#include "hosts/sdl/presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tarnwick::sdl {
namespace {

TEST(Presentation, PageFillsTheLargestCentred4By3AreaWithAWholeMultipleUnderneath) {
    struct Case {
        int w, h;
        Rect area;
        int multiple;
    };
    // Halves and fractions round down. For 100x50 the height limits the width to 66 (50 * 4 / 3),
    // 66 * 3 / 4 gives 49 rows, and the 34 spare columns leave 17 on the left.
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

// A 4:3 picture from a 320 by 200 page needs 1.2 times as many rows per pixel as columns. At
// 1280x960, four across would want 4.8 down, but five need 1000 rows; three across want 3.6, so 3
// by 4 fits in 960 by 800.
TEST(Presentation, TheExactModesCentreWholeMultiplesOfThePageThatFit) {
    struct Case {
        int w, h;
        Rect integer;
        Rect integer4By3;
    };
    // clang-format off
    const Case cases[] = {
        {320, 240, {0, 20, 320, 200}, {0, 20, 320, 200}},
        {640, 400, {0, 0, 640, 400}, {0, 0, 640, 400}},  // 2 by 2: 2.4 rounds to 2
        // 3 by 4 does not fit, and 2 by 2 is square: 3 by 3 is as square and larger.
        {1000, 700, {20, 50, 960, 600}, {20, 50, 960, 600}},
        {1280, 960, {0, 80, 1280, 800}, {160, 80, 960, 800}},  // 3 by 4, not 4 by 5
        {1600, 1200, {0, 100, 1600, 1000}, {0, 0, 1600, 1200}},  // 5 by 6: exactly 4:3
        {1920, 1080, {160, 40, 1600, 1000}, {320, 40, 1280, 1000}},  // 4 by 5
        {2560, 1440, {160, 20, 2240, 1400}, {320, 20, 1920, 1400}},  // 6 by 7: the widest that fits
        {3840, 2160, {320, 80, 3200, 2000}, {640, 80, 2560, 2000}},  // 8 by 10, not 5 by 6
        {321, 1000, {0, 400, 320, 200}, {0, 400, 320, 200}},  // a tall window: 1 by 1
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Layout integer = layoutFor(c.w, c.h, ScaleMode::Integer);
        EXPECT_EQ(integer.area, c.integer);
        EXPECT_FALSE(integer.smooth);
        EXPECT_EQ(integer.multiple, c.integer.w / 320);
        // Integer keeps pixels square, so both multiples come from the width; Integer4To3 below
        // may have more down than across.
        EXPECT_EQ(integer.multipleDown, c.integer.w / 320);
        const Layout nearest = layoutFor(c.w, c.h, ScaleMode::Integer4To3);
        EXPECT_EQ(nearest.area, c.integer4By3);
        EXPECT_FALSE(nearest.smooth);
        EXPECT_EQ(nearest.multiple, c.integer4By3.w / 320);
        EXPECT_EQ(nearest.multipleDown, c.integer4By3.h / 200);
    }
}

TEST(Presentation, AnOutputTooSmallForThePageShrinksIt4By3InEveryMode) {
    for (const ScaleMode mode : {ScaleMode::Integer, ScaleMode::Integer4To3}) {
        // The last two sizes each miss by one pixel, 319 in width and 199 in height, so either
        // side alone must trigger the shrinking.
        for (const auto& [w, h] : {std::pair{100, 50}, {319, 240}, {640, 199}}) {
            const Layout layout = layoutFor(w, h, mode);
            const Layout stretched = layoutFor(w, h);
            EXPECT_EQ(layout.area, stretched.area) << w << "x" << h;
            EXPECT_TRUE(layout.smooth);
        }
    }
}

TEST(Presentation, TheModesGoRoundInOrder) {
    EXPECT_EQ(nextScaleMode(ScaleMode::Stretch4To3), ScaleMode::Integer);
    EXPECT_EQ(nextScaleMode(ScaleMode::Integer), ScaleMode::Integer4To3);
    EXPECT_EQ(nextScaleMode(ScaleMode::Integer4To3), ScaleMode::Stretch4To3);
}

TEST(Presentation, AKeyPressSkipsAModeThatWouldShowTheSamePictureAndTheTitleSaysWhichItIs) {
    struct Case {
        int width, height;
        ScaleMode from, to;
        const char* caption;  // of the mode stepped to
    };
    // At 1600x1200 Integer4To3 and Stretch4To3 fill the same area, yet the step between them is
    // still taken, so equal areas alone do not make two modes the same picture.
    const Case cases[] = {
        // integer and integer-4:3 are both the 3x picture here.
        {1024, 768, ScaleMode::Stretch4To3, ScaleMode::Integer, "integer 3x"},
        {1024, 768, ScaleMode::Integer, ScaleMode::Stretch4To3, "4:3"},
        {1280, 720, ScaleMode::Integer, ScaleMode::Stretch4To3, "4:3"},
        {1600, 1200, ScaleMode::Integer, ScaleMode::Integer4To3, "integer-4:3 5x across, 6x down"},
        {1600, 1200, ScaleMode::Integer4To3, ScaleMode::Stretch4To3, "4:3"},
        // Too small for any whole multiple: every mode looks alike.
        {300, 180, ScaleMode::Stretch4To3, ScaleMode::Integer, "integer, shrunk to fit"},
    };
    for (const Case& c : cases) {
        // When no mode looks different, as at 300x180, the step still moves to the next mode in
        // order.
        const ScaleMode next = nextDistinctScaleMode(c.from, c.width, c.height);
        EXPECT_EQ(next, c.to) << c.width << "x" << c.height << " from " << scaleModeName(c.from);
        EXPECT_EQ(scaleModeCaption(next, c.width, c.height), c.caption) << c.width << "x" << c.height;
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
        // No row expects zero, so a size left unwritten fails.
        int w = 0;
        int h = 0;
        defaultWindowSize(c.dw, c.dh, w, h);
        EXPECT_EQ(w, c.w) << c.dw;
        EXPECT_EQ(h, c.h) << c.dw;
    }
}

}  // namespace
}  // namespace tarnwick::sdl
