// Starts the real tarnwick in a virtual X server, looks at its window the way
// a person would (screenshots), types at it and closes it.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop_harness.h"

namespace {

using namespace std::chrono_literals;
using namespace tarnwick::e2e;

TEST_F(DesktopTest, TitleThenFlightThenSpaceEnds) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const Shot title = titleScreen();
    ASSERT_FALSE(title.pixels.empty());
    // At least three window pixels for each of the 320 page columns.
    EXPECT_GE(title.width, 960);
    // Pictures are kept only when the environment names a folder for them.
    if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR")) title.savePng(std::string(dir) + "/title.png");
    // Light text on black in the rows of title lines 1 and 22; line 2 blank.
    EXPECT_GT(title.countInRows(0, 7, white), 50);
    EXPECT_GT(title.countInRows(0, 7, black), 1000);
    EXPECT_GT(title.countInRows(168, 175, white), 50);
    EXPECT_EQ(title.countInRows(8, 15, white), 0);

    type("x");
    Shot flying;
    // Waits for the sky to appear, at least five seconds before giving up. On a timeout the last
    // screenshot goes on to the checks below, which then report what it shows.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(50ms);
        flying = screenshot();
        if (flying.page(160, 40) == lightBlue) break;
    }
    if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR")) flying.savePng(std::string(dir) + "/flight.png");
    EXPECT_EQ(flying.page(160, 40), lightBlue);  // sky through the window
    EXPECT_EQ(flying.page(40, 150), green);      // ground, lower left
    EXPECT_EQ(flying.page(3, 3), black);         // the cockpit surround
    EXPECT_EQ(flying.page(316, 100), black);
    EXPECT_EQ(flying.page(125, 198), black);        // the panel between the dials
    EXPECT_EQ(flying.countInRows(0, 7, white), 0);  // the title is gone

    type("space");
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, ClosingTheWindowEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    type("Return");
    // Gives the key time to start the flight, so that the window is closed in flight and not on
    // the title screen, which has its own test.
    std::this_thread::sleep_for(300ms);
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, ClosingTheWindowOnTheTitleScreenEndsToo) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, TerminateSignalEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    type("Return");
    std::this_thread::sleep_for(300ms);
    // Left unhandled, SIGTERM would end the process by signal; status 0 shows that it was caught
    // and the program left in order.
    kill(tarnwick_, SIGTERM);
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, ARecordingReplaysIntoTheScreenshotsTakenInTheWindow) {
    const auto recording = dir_ / "flight.txt";
    const auto shots = dir_ / "shots";
    ASSERT_NO_FATAL_FAILURE(launch({"--record", recording.string(), "--screenshots", shots.string()}));
    titleScreen();
    type("Return");
    std::this_thread::sleep_for(300ms);
    // Forward, turning right and climbing, with two screenshots on the way.
    xdotool("keydown", {"Up", "Right", "a"});
    // About thirty frames at 60 a second, so the first screenshot falls well after frame 10.
    std::this_thread::sleep_for(500ms);
    type("F12");
    std::this_thread::sleep_for(400ms);
    // The X server holds a key down until it is told otherwise, so each keydown needs its keyup.
    xdotool("keyup", {"Up", "Right", "a"});
    std::this_thread::sleep_for(200ms);
    // Taken after the keys are released, so the second picture shows where the turn and climb led.
    type("F12");
    std::this_thread::sleep_for(200ms);
    type("space");
    // The recording is read only after the program has ended, because it is not put in place while
    // the flight still runs.
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);

    const std::string script = readFile(recording);
    // rfind with position 0 looks only at the start of the text, so this asks whether the script
    // begins with the words.
    ASSERT_EQ(script.rfind("# tarnwick ", 0), 0u) << script;
    EXPECT_NE(script.find(", 60 frames per second\n"), std::string::npos) << script;
    const long frames = scriptFrames(script);
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) taken.push_back(entry.path());
    // The folder is listed in no particular order; sorting by name puts the earlier frame first,
    // as the comparison of the two numbers confirms.
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken.size(), 2u);
    const long first = shotFrame(taken[0]);
    const long second = shotFrame(taken[1]);
    EXPECT_GT(first, 10);
    EXPECT_GT(second, first);
    // A screenshot cannot show a frame beyond the end of the script.
    EXPECT_LE(second, frames);

    const auto dumps = dir_ / "dumps";
    // The replay program runs the same script and writes out just the two frames that were
    // photographed.
    const std::string replay = std::string(TARNWICK_REPLAY_PATH) + " " + recording.string() + " --dump " +
                               std::to_string(first) + "," + std::to_string(second) + " --out " + dumps.string();
    ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
    for (const auto& shot : taken) {
        SCOPED_TRACE(shot.filename().string());
        char dumpName[32];
        // The dump's name carries the frame number padded to six digits: frame 45 is
        // frame-000045.png.
        std::snprintf(dumpName, sizeof dumpName, "frame-%06ld.png", shotFrame(shot));
        int w = 0, h = 0, dw = 0, dh = 0;
        const auto shown = pngPixels(shot, w, h);
        const auto replayed = pngPixels(dumps / dumpName, dw, dh);
        // Screenshots have the size of the page, however large the window is; otherwise they could
        // not be compared with the dumps.
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 200);
        ASSERT_EQ(dw, 320);
        // Two pictures that both failed to load would compare equal, so one of them must be known
        // to hold pixels.
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown == replayed) << "the replayed frame differs from the window's";
    }
    // The flight turned: the two pictures differ.
    int w = 0, h = 0;
    // Without this, two pictures of an unchanging view would pass the comparison above and prove
    // little.
    EXPECT_NE(pngPixels(taken[0], w, h), pngPixels(taken[1], w, h));
}

TEST_F(DesktopTest, ASpaceBehindAFullKeyQueueStillEndsTheFlight) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    type("Return");
    std::this_thread::sleep_for(300ms);
    // 150 keys and a SPACE at once: the 64-key queue drops most of them,
    // and the SPACE must not be lost with them.
    xdotool("type", {"--delay", "0", std::string(150, 'x') + " "});
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, AWindowOrDisplayLostFromOutsideEndsWithOneLine) {
    struct Case {
        const char* action;
        std::string line;
    };
    // clang-format off
    const Case cases[] = {
        {"windowclose", "tarnwick: the window was destroyed from outside\n"},
        {"windowkill", "tarnwick: the connection to display " + display_ + " was lost\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Each pass starts a new program with a new window; the id from the pass before no longer
        // names anything.
        window_ = 0;
        ASSERT_NO_FATAL_FAILURE(launch());
        titleScreen();
        type("Return");
        std::this_thread::sleep_for(300ms);
        // Run beside the test instead of through xdotool(), so that the program's end can be
        // checked first and the helper stopped afterwards if it hangs.
        const pid_t outside = spawn({"xdotool", c.action, std::to_string(window_)}, {"DISPLAY=" + display_});
        // A lost window is a failure with status 1, unlike a window closed by request, which gives
        // 0.
        EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 1);
        if (waitForExit(outside, 5s) == -1) kill(outside, SIGKILL);
        // The whole of standard error is compared, so a second message would fail the test as
        // well.
        EXPECT_EQ(readFile(stderr_), c.line);
    }
}

TEST_F(DesktopTest, WindowOptionSetsTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "640x480"}));
    // Zeroed, so that the size checks fail cleanly if the window can never be queried.
    XWindowAttributes attributes{};
    // The window may not have its final size at once; it gets at least five seconds to reach it.
    for (int i = 0; i < 100; ++i) {
        if (XGetWindowAttributes(x_, window_, &attributes) && attributes.width == 640) break;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);
    titleScreen();
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

// A window the player resized and moved opens so at the next start, the
// settings file keeping everything else as it was; unless it says not to.
TEST_F(DesktopTest, AResizedWindowOpensAtItsNewSizeAndPlaceNextTime) {
    const auto settings = dir_ / "settings.toml";
    // The comment and the fps line must come through the rewriting of the file untouched.
    std::ofstream(settings) << "# mine\nfps = 60\n";
    ASSERT_NO_FATAL_FAILURE(launch({"--config", settings.string(), "--window", "640x480"}));
    titleScreen();
    XMoveResizeWindow(x_, window_, 10, 20, 800, 600);
    // Xlib buffers requests; flushing sends the resize now instead of with some later call.
    XFlush(x_);
    XWindowAttributes attributes{};
    for (int i = 0; i < 100 && !(XGetWindowAttributes(x_, window_, &attributes) && attributes.width == 800); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    // The server knowing the new size does not mean the program has handled the event yet. Closing
    // too early could lose the new size.
    std::this_thread::sleep_for(300ms);
    closeWindow();
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    const std::string kept = readFile(settings);
    EXPECT_EQ(kept, "# mine\nfps = 60\n\n[window]\nwidth = 800\nheight = 600\nx = 10\ny = 20\n");

    window_ = 0;
    // Started without --window this time, so the size can only come from the settings file.
    ASSERT_NO_FATAL_FAILURE(launch({"--config", settings.string()}));
    for (int i = 0; i < 100 && !(XGetWindowAttributes(x_, window_, &attributes) && attributes.width == 800); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
    Window child = 0;
    int x = 0, y = 0;
    // The window's own x and y are relative to its parent, which may be a window manager's frame.
    // Translating its corner to the root window gives the place on the screen.
    XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    closeWindow();
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);

    // Told not to, it keeps nothing.
    std::ofstream(settings) << "[window]\nremember = false\n";
    window_ = 0;
    ASSERT_NO_FATAL_FAILURE(launch({"--config", settings.string()}));
    titleScreen();
    XMoveResizeWindow(x_, window_, 0, 0, 900, 700);
    XFlush(x_);
    // Time enough to notice the resize, so that an unchanged file means it was ignored and not
    // missed.
    std::this_thread::sleep_for(500ms);
    closeWindow();
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    EXPECT_EQ(readFile(settings), "[window]\nremember = false\n");
}

// The title screen draws nothing until something changes: a resize must
// wake it and draw the page again at the new size, over what the window
// system left in the new part of the window.
TEST_F(DesktopTest, AResizedTitleScreenIsDrawnAgainAtTheNewSize) {
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "640x480"}));
    const Shot title = titleScreen();
    ASSERT_FALSE(title.pixels.empty());
    ASSERT_GT(title.countInRows(168, 175, white), 50);
    // Moved too: only a window wholly on the screen can be read back.
    XMoveResizeWindow(x_, window_, 0, 0, 1000, 750);
    XFlush(x_);
    Shot shot;
    // Waits for the width and the text together: the window can already be 1000 wide while its
    // page has not been drawn again.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(50ms);
        shot = screenshot();
        if (!shot.pixels.empty() && shot.width == 1000 && shot.countInRows(168, 175, white) > 50) break;
    }
    ASSERT_FALSE(shot.pixels.empty());
    EXPECT_EQ(shot.width, 1000);
    EXPECT_EQ(shot.height, 750);
    EXPECT_GT(shot.countInRows(0, 7, white), 50);
    EXPECT_GT(shot.countInRows(168, 175, white), 50);  // rows the old size had no room for
    closeWindow();
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, APlayedRecordingEndsByItselfAtSixtyFramesASecond) {
    const auto script = dir_ / "tour.txt";
    // Each script line starts with its number of frames: 100 + 200 = 300, or five seconds.
    std::ofstream(script) << "# five seconds\n100 150 0 A\n200 75 20 -\n";
    ASSERT_NO_FATAL_FAILURE(launch({"--play", script.string()}));
    // The title is left at once; the clock starts with the first frame on
    // view (a fresh machine's software renderer may take its time before).
    for (int i = 0; i < 500 && screenshot().page(160, 40) != lightBlue; ++i) std::this_thread::sleep_for(10ms);
    const auto flying = std::chrono::steady_clock::now();
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - flying).count();
    // 300 frames at 60 a second: never faster, and not much slower (a
    // loaded machine's software renderer may miss some frames' times).
    EXPECT_GE(seconds, 4.8);
    EXPECT_LE(seconds, 9.0);
}

TEST_F(DesktopTest, AFlightInAWorldOfItsOwnIsRecordedNamingItAndReplaysThere) {
    const auto world = dir_ / "aside.world";
    const std::string builtIn = std::string(TARNWICK_REPLAY_PATH) + " --print-world";
    // The built-in world is printed and then altered, which keeps the test's world valid without a
    // copy of its text here.
    std::FILE* printed = ::popen(builtIn.c_str(), "r");
    ASSERT_NE(printed, nullptr);
    std::string text;
    char buffer[4096];
    // fread gives 0 at the end of the output; until then each piece is appended by its length.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, printed)) > 0;) text.append(buffer, n);
    ASSERT_EQ(::pclose(printed), 0);
    // The 9 is the length of the text being replaced. If the built-in world no longer contains it,
    // find returns npos and replace throws, so the test cannot go on with an unchanged world.
    text.replace(text.find("0 50 0  5"), 9, "0 50 -900  5");
    std::ofstream(world) << text;
    const auto script = dir_ / "short.txt";
    std::ofstream(script) << "30 150 0 A\n";
    const auto recording = dir_ / "recording.txt";
    ASSERT_NO_FATAL_FAILURE(
        launch({"--world", world.string(), "--play", script.string(), "--record", recording.string()}));
    // No key is typed: the script's 30 frames end the flight by themselves.
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
    const std::string recorded = readFile(recording);
    // The world is named on the second line, which starts just after the first newline.
    const size_t second = recorded.find('\n') + 1;
    EXPECT_EQ(recorded.substr(second, 15), "# world sha256:") << recorded;
    // The recorded name is that of the world file without its extension.
    EXPECT_NE(recorded.find(" aside\n", second), std::string::npos) << recorded;
    const std::string replay =
        std::string(TARNWICK_REPLAY_PATH) + " --world " + world.string() + " " + recording.string() + " >/dev/null";
    EXPECT_EQ(std::system(replay.c_str()), 0) << replay;
}

TEST_F(DesktopTest, ARecordingKilledMidFlightLeavesTheEarlierFileWhole) {
    const auto recording = dir_ / "flight.txt";
    // An earlier recording under the same name, which the new one would replace if it were
    // finished.
    std::ofstream(recording) << "# an earlier flight\n5 75 75 -\n";
    ASSERT_NO_FATAL_FAILURE(launch({"--record", recording.string()}));
    titleScreen();
    type("Return");
    xdotool("keydown", {"Up"});
    std::this_thread::sleep_for(700ms);
    // SIGKILL cannot be caught, so the program gets no chance to tidy up or to finish the file.
    kill(tarnwick_, SIGKILL);
    waitForExit(tarnwick_, exitTimeout);
    EXPECT_EQ(readFile(recording), "# an earlier flight\n5 75 75 -\n");
    // Nothing else is left in the folder: no torn temporary file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

// Before any window: the command line and the script to play.
TEST(DesktopCommandLine, IsCheckedBeforeAnyWindowOpens) {
    // The process id keeps test runs going on at the same time from sharing files.
    const std::string err = "/tmp/tarnwick-cli-" + std::to_string(getpid());
    const std::string bad = err + ".txt";
    std::ofstream(bad) << "1 75 75 -\n2 75 75 B\n";
    const std::string badWorld = err + ".world";
    std::ofstream(badWorld) << "2  0 0 1 2  0 0 1 2\n16\n";
    const std::string elsewhere = err + "-elsewhere.txt";
    // A digest of 64 equal digits stands for a world other than the one in use, so the script must
    // be refused.
    std::ofstream(elsewhere) << "# world sha256:" << std::string(64, 'e') << " elsewhere\n5 75 75 -\n";
    struct Case {
        std::string args;
        int status;
        std::string firstLine;
    };
    // clang-format off
    const Case cases[] = {
        {"--play " + bad, 2, bad + ":2: BUTTONS must be one of - A C AC, found \"B\""},
        {"--fps 0x", 2, "tarnwick: --fps"},
        {"--world " + badWorld, 2, badWorld + ":2:1: the palette count must be 0 to 15"},
        {"--play " + elsewhere, 2, "tarnwick: " + elsewhere + ": the flight was flown in the world \"elsewhere\""},
        {"--help", 0, ""},
        {"--version", 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // With no display to be had, opening a window would fail with a message of its own.
        // Getting the expected message shows that the arguments were checked first.
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                    TARNWICK_PATH + " " + c.args + " >/dev/null 2>" + err;
        const int status = std::system(command.c_str());
        // The exit status has a meaning only if the command ended normally.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string text = readFile(err);
        // Only the start is compared; further text may follow it.
        EXPECT_EQ(text.substr(0, c.firstLine.size()), c.firstLine) << text;
        if (c.status == 0) {
            EXPECT_TRUE(text.empty()) << text;
        }
    }
    std::remove(err.c_str());
    std::remove(bad.c_str());
    std::remove(badWorld.c_str());
    std::remove(elsewhere.c_str());
}

TEST(DesktopWithoutDisplay, ADisplayThatCannotBeOpenedIsNamedAndNothingRunsUnseen) {
    // A display number with no server on it.
    int free = 190;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    const std::string absent = ":" + std::to_string(free);
    struct Case {
        std::string environment;
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {"-u WAYLAND_DISPLAY DISPLAY=" + absent, "tarnwick: cannot open display " + absent},
        {"-u WAYLAND_DISPLAY DISPLAY=garbage", "tarnwick: cannot open display garbage"},
        {"-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nope",
         "tarnwick: cannot open Wayland display nope (XDG_RUNTIME_DIR is not set)"},
        {"-u WAYLAND_DISPLAY DISPLAY=", "tarnwick: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
    };
    // clang-format on
    const std::string err = "/tmp/tarnwick-display-" + std::to_string(getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const auto start = std::chrono::steady_clock::now();
        // timeout stops a program that goes on running without a window, and its own status of 124
        // then fails the check for 1. SDL_VIDEODRIVER is removed so that no driver chosen in the
        // surroundings takes the place of the display.
        const std::string command =
            "env -u SDL_VIDEODRIVER " + c.environment + " timeout 20 " + TARNWICK_PATH + " 2>" + err;
        const int status = std::system(command.c_str());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // The message and its newline must be everything on standard error.
        EXPECT_EQ(readFile(err), c.message + "\n");
    }
    std::remove(err.c_str());
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndFails) {
    const std::string out = "/tmp/tarnwick-nodisplay-" + std::to_string(getpid());
    // Both display variables are removed, so neither X nor Wayland can be tried.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + TARNWICK_PATH + " 2>" + out;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    std::remove(out.c_str());
    // Built from the count read, so the text ends where the output did.
    const std::string text(buffer, n);
    EXPECT_EQ(text.rfind("tarnwick: no display available", 0), 0u) << text;
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

}  // namespace
