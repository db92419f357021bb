// What ties the window to its menu entry, as a panel reads it: the class
// and the icon the window sets on itself. And the one warning a mistyped
// TARNWICK_PRESENT gets.

#include <X11/Xatom.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

// A line's value in the desktop entry, "" when it has none.
std::string entryValue(const std::string& key) {
    std::istringstream entry(readFile(TARNWICK_DESKTOP_ENTRY));
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

// _NET_WM_ICON: width, height, then a pixel of 0xAARRGGBB to each item.
std::vector<unsigned long> windowIcon(Display* x, Window window) {
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(x, window, icon, 0, LONG_MAX, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (format == 32) {
            // Xlib hands format-32 items over as longs, whatever their width.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            items.assign(longs, longs + count);
        }
        XFree(data);
    }
    return items;
}

TEST_F(DesktopTest, TheWindowsClassIsTheMenuEntrysAndItsIconTheBuildsOwn) {
    const std::string entryClass = entryValue("StartupWMClass");
    ASSERT_EQ(entryClass, "org.tarnwick.Tarnwick");
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(x_, window_, &hint));
    const std::string windowClass = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    // The class is what StartupWMClass names; the instance name is free.
    EXPECT_EQ(windowClass, entryClass);

    int width = 0, height = 0;
    const std::vector<unsigned char> expected = pngPixels(TARNWICK_WINDOW_ICON, width, height);
    ASSERT_EQ(width, 64);
    const std::vector<unsigned long> icon = windowIcon(x_, window_);
    ASSERT_GE(icon.size(), 2u) << "the window has no icon";
    ASSERT_EQ(icon[0], 64u);
    ASSERT_EQ(icon[1], 64u);
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    int differing = 0;
    for (size_t i = 0; i < 64 * 64; ++i) {
        const unsigned long pixel = icon[2 + i] & 0xFFFFFFFFu;
        const unsigned long want = 0xFF000000u | (static_cast<unsigned long>(expected[i * 3]) << 16) |
                                   (static_cast<unsigned long>(expected[i * 3 + 1]) << 8) | expected[i * 3 + 2];
        differing += pixel != want;
    }
    EXPECT_EQ(differing, 0) << "pixels of the window's icon differ from the 64x64 icon installed";
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, AMistypedPresentWayWarnsOnceAndTheWindowOpensAsWithout) {
    ::setenv("TARNWICK_PRESENT", "window_surface", 1);
    launch();
    ::unsetenv("TARNWICK_PRESENT");
    ASSERT_NE(window_, 0u);
    const Shot title = titleScreen();
    EXPECT_GT(title.countInRows(0, 7, white), 50);
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    EXPECT_EQ(readFile(stderr_),
              "tarnwick: TARNWICK_PRESENT is \"window_surface\", which is neither renderer nor window-surface; "
              "the window picks the way itself\n");
}

}  // namespace
