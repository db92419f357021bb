// The real tarnwick's window memory under a window manager that frames its
// windows with a border and a title bar: starts that change nothing write
// nothing, and a window moved once comes back exactly where it was.

#include <X11/Xatom.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

class WindowMemoryTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        // A window manager started with no font cache (a fresh system's)
        // frames no window for a long while: the cache is made first.
        waitForExit(spawn({"fc-cache"}, {}), 60s);
        manager_ = spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
        ASSERT_GT(manager_, 0) << "cannot start openbox";
        // The manager is in charge once it names its check window on the root.
        const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 250 && !managed(check); ++i) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(managed(check)) << "openbox did not take the display";
        // A window of the test's own is framed first, so that tarnwick's
        // first start never waits on the manager's own start. openbox names
        // its check window a moment before it takes map requests, and a
        // window mapped in that moment is never framed: a probe that is not
        // framed within a second is replaced by a new one.
        bool framed = false;
        for (int attempt = 0; attempt < 30 && !framed; ++attempt) framed = probeFramed(1s);
        if (!framed) GTEST_SKIP() << "openbox framed no window within 30 seconds here, so nothing is tested under it";
        settings_ = dir_ / "tarnwick.toml";
    }
    void TearDown() override {
        DesktopTest::TearDown();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitForExit(manager_, 5s);
        }
    }

    // Maps a small window and waits for the manager to map it.
    bool probeFramed(std::chrono::milliseconds wait) {
        const Window probe = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
        XSelectInput(x_, probe, StructureNotifyMask);
        XMapWindow(x_, probe);
        XEvent event;
        bool mapped = false;
        for (auto waited = 0ms; waited < wait && !mapped; waited += 20ms) {
            while (!mapped && XCheckTypedWindowEvent(x_, probe, MapNotify, &event)) mapped = true;
            if (!mapped) std::this_thread::sleep_for(20ms);
        }
        XDestroyWindow(x_, probe);
        XSync(x_, False);
        return mapped;
    }

    bool managed(Atom check) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(x_, DefaultRootWindow(x_), check, 0, 1, False, XA_WINDOW, &type, &format,
                                              &count, &after, &data) == Success &&
                           count == 1;
        if (data) XFree(data);
        return found;
    }

    // Starts tarnwick with the settings file, waits for its title screen.
    void start() {
        window_ = 0;
        launch({"--config", settings_.string()});
        titleScreen();
    }
    // Ends it as the title bar's close button does.
    void end() {
        closeWindow();
        EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0) << readFile(stderr_);
        EXPECT_EQ(readFile(stderr_), "");
        tarnwick_ = -1;
    }

    // Where the window's top left corner is on the screen.
    std::pair<int, int> placeOnScreen() {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    std::string title() {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(x_, window_, XInternAtom(x_, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(x_, "UTF8_STRING", False), &type, &format, &count, &after, &data);
        std::string name = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data) XFree(data);
        return name;
    }

    pid_t manager_ = -1;
    std::filesystem::path settings_;
};

TEST_F(WindowMemoryTest, TenStartsThatChangeNothingLeaveTheFileAsItWas) {
    // As --write-config writes it, with the place left to the manager, and
    // with a size and place of the player's.
    pid_t writer = spawn({TARNWICK_PATH, "--config", settings_.string(), "--write-config"}, {});
    ASSERT_EQ(waitForExit(writer, exitTimeout), 0);
    for (const bool placed : {false, true}) {
        if (placed) std::ofstream(settings_) << "[window]\nwidth = 800\nheight = 600\nx = 110\ny = 90\n";
        const std::string before = readFile(settings_);
        for (int run = 0; run < 10; ++run) {
            start();
            end();
            ASSERT_EQ(readFile(settings_), before) << (placed ? "placed" : "as written") << ", after start " << run + 1;
        }
    }
}

TEST_F(WindowMemoryTest, AMovedWindowOpensExactlyWhereItWasAndThenStaysPut) {
    std::ofstream(settings_) << "# mine\n[window]\nwidth = 800\nheight = 600\n";
    start();
    const auto opened = placeOnScreen();
    pid_t move = spawn({"xdotool", "windowmove", std::to_string(window_), "200", "150"}, {"DISPLAY=" + display_});
    ASSERT_EQ(waitForExit(move, 5s), 0);
    for (int i = 0; i < 100 && placeOnScreen() == opened; ++i) std::this_thread::sleep_for(20ms);
    const auto moved = placeOnScreen();
    ASSERT_NE(moved, opened);
    end();
    const std::string kept = readFile(settings_);
    EXPECT_NE(kept.find("\nx = "), std::string::npos) << kept;
    for (int run = 0; run < 3; ++run) {
        start();
        EXPECT_EQ(placeOnScreen(), moved) << "start " << run + 1;
        end();
        EXPECT_EQ(readFile(settings_), kept) << "start " << run + 1;
    }
}

TEST_F(WindowMemoryTest, F10NamesTheModeInTheTitleForAMomentAndTheModeIsKept) {
    std::ofstream(settings_) << "[window]\nwidth = 960\nheight = 720\n";
    start();
    EXPECT_EQ(title(), "Tarnwick");
    type("F10");
    for (int i = 0; i < 50 && title() == "Tarnwick"; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(title(), "Tarnwick \u2014 integer 3x");
    for (int i = 0; i < 200 && title() != "Tarnwick"; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(title(), "Tarnwick");
    end();
    EXPECT_EQ(readFile(settings_), "[window]\nwidth = 960\nheight = 720\nscale = \"integer\"\n");
}

}  // namespace
