// The real tarnwick's window in the pixel-exact scaling mode, drawn both
// ways the window can be drawn, read back from the X server.

#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

// The 16 colours the page can show, as the window shows them.
// clang-format off
constexpr std::array<Rgb, 16> pageColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

bool isPageColour(Rgb pixel) {
    for (const Rgb& colour : pageColours) {
        if (colour == pixel) return true;
    }
    return false;
}

// What the picture breaks of the exact rule, with the page at (left, top)
// in square pixels of side m: pixels of no page colour, colour changes
// inside a page pixel, and anything but black outside the page.
struct Faults {
    int blended = 0;
    int offGrid = 0;
    int border = 0;
    int changes = 0;  // colour changes on the grid: zero for an empty picture
};

Faults exactFaults(const Shot& shot, int left, int top, int m) {
    Faults faults;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb pixel = shot.at(x, y);
            const bool inside = x >= left && x < left + 320 * m && y >= top && y < top + 200 * m;
            if (!inside) {
                faults.border += !(pixel == black);
                continue;
            }
            faults.blended += !isPageColour(pixel);
            const bool changesAcross = x > left && !(shot.at(x - 1, y) == pixel);
            const bool changesDown = y > top && !(shot.at(x, y - 1) == pixel);
            faults.offGrid += (changesAcross && (x - left) % m != 0) + (changesDown && (y - top) % m != 0);
            faults.changes += changesAcross + changesDown;
        }
    }
    return faults;
}

class DesktopScaleTest : public DesktopTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ::setenv("TARNWICK_PRESENT", GetParam(), 1);
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        ::unsetenv("TARNWICK_PRESENT");
    }

    // The window once the title's white text is on view in it.
    Shot titleShown() {
        Shot shot;
        for (int i = 0; i < 100; ++i) {
            shot = screenshot();
            for (const Rgb& pixel : shot.pixels) {
                if (pixel == white) return shot;
            }
            std::this_thread::sleep_for(50ms);
        }
        return shot;
    }

    void saveForALook(const Shot& shot, const std::string& name) {
        if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR")) {
            shot.savePng(std::string(dir) + "/" + name + "-" + GetParam() + ".png");
        }
    }
};

// 1000x700 holds the page three times each way: 960x600 at (20, 50).
TEST_P(DesktopScaleTest, IntegerShowsSquarePagePixelsWithNothingBlended) {
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "1000x700", "--scale", "integer", "--screenshots", dir_.string()}));
    const Shot shot = titleShown();
    ASSERT_EQ(shot.width, 1000);
    ASSERT_EQ(shot.height, 700);
    saveForALook(shot, "integer");
    const Faults faults = exactFaults(shot, 20, 50, 3);
    EXPECT_EQ(faults.blended, 0);
    EXPECT_EQ(faults.offGrid, 0);
    EXPECT_EQ(faults.border, 0);
    EXPECT_GT(faults.changes, 1000);

    // The saved screenshot is the page itself, whatever the window shows.
    type("F12");
    std::filesystem::path saved;
    for (int i = 0; i < 100 && saved.empty(); ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            if (entry.path().extension() == ".png") saved = entry.path();
        }
        if (saved.empty()) std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(saved.empty()) << "no screenshot saved";
    // Written, then renamed into place: wait for a whole file.
    int width = 0;
    int height = 0;
    for (int i = 0; i < 50 && pngPixels(saved, width, height).empty(); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);

    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

// The same window in the default stretch is smooth, so the check above
// does tell the two apart.
TEST_P(DesktopScaleTest, TheDefaultStretchBlendsWhereTheExactModeDoesNot) {
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "1000x700"}));
    const Shot shot = titleShown();
    ASSERT_EQ(shot.width, 1000);
    saveForALook(shot, "stretch");
    EXPECT_GT(exactFaults(shot, 20, 50, 3).blended, 1000);
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

std::string drawingName(const ::testing::TestParamInfo<const char*>& drawing) {
    return drawing.param == std::string("renderer") ? "Renderer" : "WindowSurface";
}

INSTANTIATE_TEST_SUITE_P(BothWaysOfDrawing, DesktopScaleTest, ::testing::Values("renderer", "window-surface"),
                         drawingName);

}  // namespace
