// Starts the real tarnwick in a virtual X server, looks at its window the way
// a person would (screenshots), types at it and closes it.

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool, Status) would clash.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts a program with DISPLAY replaced by extraEnv's. Its output goes to
// /dev/null (a child left behind must not hold the test runner's pipes
// open), descriptor passFd (if not -1) is handed on as descriptor 3, and
// the child is killed if the test process dies.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            int passFd = -1, const std::string& errorPath = "") {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errorPath.empty() ? null : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (passFd != -1) dup2(passFd, 3);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

// The exit status, or -1 if the process is still running after the timeout.
int waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(20ms);
    }
}

// How long the program may take to end. A fresh machine renders its first
// frames slowly (a software renderer compiling its shaders), so this is
// generous; a program that does not end at all still fails.
constexpr auto exitTimeout = 20s;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb lightBlue{0x55, 0x55, 0xFF};
constexpr Rgb green{0x00, 0xAA, 0x00};

// A screenshot of the window, read back as the 320x200 page it shows.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The window is 4:3, so the page fills it: sample the centre of each
    // page pixel.
    Rgb page(int x, int y) const { return at((2 * x + 1) * width / 640, (2 * y + 1) * height / 400); }
    int countInRows(int top, int bottom, Rgb colour) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 320; ++x) n += page(x, y) == colour;
        return n;
    }

    void savePng(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(f);
            return;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb p = at(x, y);
                row[x * 3] = static_cast<png_byte>(p.r);
                row[x * 3 + 1] = static_cast<png_byte>(p.g);
                row[x * 3 + 2] = static_cast<png_byte>(p.b);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
};

// Windows come and go while the program starts; a request about one that has
// just gone must not end the test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(ignoreXErrors);
        // The server picks a free display itself and writes its number to
        // the pipe, so tests running side by side never share one.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
                      fds[1]);
        close(fds[1]);
        ASSERT_GT(xvfb_, 0) << "cannot start Xvfb";
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display";
        display_ = ":" + number;
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr) << "no virtual X server could be started";
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnwick-e2e-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    // Starts tarnwick with the arguments and waits for its window. What it
    // writes on stderr goes to the file stderr_.
    void launch(const std::vector<std::string>& args = {}) {
        std::vector<std::string> command = {TARNWICK_PATH};
        command.insert(command.end(), args.begin(), args.end());
        stderr_ = dir_.string() + ".stderr";
        tarnwick_ = spawn(command, {"DISPLAY=" + display_}, -1, stderr_.string());
        ASSERT_GT(tarnwick_, 0);
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!window_ && std::chrono::steady_clock::now() < deadline) {
            window_ = findWindow(DefaultRootWindow(x_));
            if (!window_) std::this_thread::sleep_for(20ms);
        }
        ASSERT_NE(window_, 0u) << "tarnwick opened no window";
    }

    void TearDown() override {
        if (tarnwick_ > 0 && waitForExit(tarnwick_, 0ms) == -1) {
            kill(tarnwick_, SIGKILL);
            waitForExit(tarnwick_, 2s);
        }
        if (x_) XCloseDisplay(x_);
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitForExit(xvfb_, 5s);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::remove(stderr_, ignored);
    }

    Window findWindow(Window parent) {
        Window root, up;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x_, parent, &root, &up, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(x_, children[i], &name) && name) {
                if (std::strcmp(name, "Tarnwick") == 0 &&
                    XGetWindowAttributes(x_, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(name);
            }
            if (!found) found = findWindow(children[i]);
        }
        if (children) XFree(children);
        return found;
    }

    Shot screenshot() {
        XWindowAttributes attributes;
        XGetWindowAttributes(x_, window_, &attributes);
        Shot shot;
        shot.width = attributes.width;
        shot.height = attributes.height;
        XImage* image = XGetImage(x_, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return shot;
        shot.pixels.reserve(static_cast<size_t>(shot.width) * shot.height);
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                shot.pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                       static_cast<int>(p & 0xFF)});
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // xdotool's key (press and release), keydown or keyup, after focusing
    // the window.
    void xdotool(const std::string& action, const std::vector<std::string>& keys) {
        const std::string window = std::to_string(window_);
        pid_t focus = spawn({"xdotool", "windowfocus", "--sync", window}, {"DISPLAY=" + display_});
        waitForExit(focus, 5s);
        std::vector<std::string> command = {"xdotool", action};
        command.insert(command.end(), keys.begin(), keys.end());
        pid_t press = spawn(command, {"DISPLAY=" + display_});
        EXPECT_EQ(waitForExit(press, 5s), 0);
    }
    void type(const std::string& key) { xdotool("key", {key}); }

    // What a window manager sends when the user clicks the close button.
    void closeWindow() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window_, False, NoEventMask, &event);
        XFlush(x_);
    }

    // Waits until the window shows the title screen; returns that shot.
    Shot titleScreen() {
        Shot shot;
        for (int i = 0; i < 100; ++i) {
            shot = screenshot();
            if (!shot.pixels.empty() && shot.countInRows(0, 7, white) > 0) break;
            std::this_thread::sleep_for(50ms);
        }
        return shot;
    }

    std::string display_;
    std::filesystem::path dir_;  // the test's own files
    std::filesystem::path stderr_;
    Display* x_ = nullptr;
    pid_t xvfb_ = -1;
    pid_t tarnwick_ = -1;
    Window window_ = 0;
};

TEST_F(DesktopTest, TitleThenFlightThenSpaceEnds) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const Shot title = titleScreen();
    ASSERT_FALSE(title.pixels.empty());
    EXPECT_GE(title.width, 960);
    if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR")) title.savePng(std::string(dir) + "/title.png");
    // Light text on black in the rows of title lines 1 and 22; line 2 blank.
    EXPECT_GT(title.countInRows(0, 7, white), 50);
    EXPECT_GT(title.countInRows(0, 7, black), 1000);
    EXPECT_GT(title.countInRows(168, 175, white), 50);
    EXPECT_EQ(title.countInRows(8, 15, white), 0);

    type("x");
    Shot flying;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(50ms);
        flying = screenshot();
        if (flying.page(160, 40) == lightBlue) break;
    }
    if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR")) flying.savePng(std::string(dir) + "/flight.png");
    EXPECT_EQ(flying.page(160, 40), lightBlue);   // sky through the window
    EXPECT_EQ(flying.page(40, 150), green);       // ground, lower left
    EXPECT_EQ(flying.page(3, 3), black);          // the cockpit surround
    EXPECT_EQ(flying.page(316, 100), black);
    EXPECT_EQ(flying.page(125, 198), black);      // the panel between the dials
    EXPECT_EQ(flying.countInRows(0, 7, white), 0);  // the title is gone

    type("space");
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

TEST_F(DesktopTest, ClosingTheWindowEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    titleScreen();
    type("Return");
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
    kill(tarnwick_, SIGTERM);
    EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 0);
}

// A PNG file's pixels as RGB rows; empty when it cannot be read.
std::vector<unsigned char> pngPixels(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The frames a flight script holds: the sum of its lines' counts.
long scriptFrames(const std::string& script) {
    std::istringstream lines(script);
    long frames = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') frames += std::stol(line);
    }
    return frames;
}

// The frame number in a screenshot's name, tarnwick-NNNNNN.png.
long shotFrame(const std::filesystem::path& shot) { return std::stol(shot.filename().string().substr(9, 6)); }

TEST_F(DesktopTest, ARecordingReplaysIntoTheScreenshotsTakenInTheWindow) {
    const auto recording = dir_ / "flight.txt";
    const auto shots = dir_ / "shots";
    ASSERT_NO_FATAL_FAILURE(launch({"--record", recording.string(), "--screenshots", shots.string()}));
    titleScreen();
    type("Return");
    std::this_thread::sleep_for(300ms);
    // Forward, turning right and climbing, with two screenshots on the way.
    xdotool("keydown", {"Up", "Right", "a"});
    std::this_thread::sleep_for(500ms);
    type("F12");
    std::this_thread::sleep_for(400ms);
    xdotool("keyup", {"Up", "Right", "a"});
    std::this_thread::sleep_for(200ms);
    type("F12");
    std::this_thread::sleep_for(200ms);
    type("space");
    ASSERT_EQ(waitForExit(tarnwick_, exitTimeout), 0);

    const std::string script = readFile(recording);
    ASSERT_EQ(script.rfind("# tarnwick ", 0), 0u) << script;
    EXPECT_NE(script.find(", 60 frames per second\n"), std::string::npos) << script;
    const long frames = scriptFrames(script);
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken.size(), 2u);
    const long first = shotFrame(taken[0]);
    const long second = shotFrame(taken[1]);
    EXPECT_GT(first, 10);
    EXPECT_GT(second, first);
    EXPECT_LE(second, frames);

    const auto dumps = dir_ / "dumps";
    const std::string replay = std::string(TARNWICK_REPLAY_PATH) + " " + recording.string() + " --dump " +
                               std::to_string(first) + "," + std::to_string(second) + " --out " + dumps.string();
    ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
    for (const auto& shot : taken) {
        SCOPED_TRACE(shot.filename().string());
        char dumpName[32];
        std::snprintf(dumpName, sizeof dumpName, "frame-%06ld.png", shotFrame(shot));
        int w = 0, h = 0, dw = 0, dh = 0;
        const auto shown = pngPixels(shot, w, h);
        const auto replayed = pngPixels(dumps / dumpName, dw, dh);
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 200);
        ASSERT_EQ(dw, 320);
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown == replayed) << "the replayed frame differs from the window's";
    }
    // The flight turned: the two pictures differ.
    int w = 0, h = 0;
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
    struct Case { const char* action; std::string line; };
    const Case cases[] = {
        {"windowclose", "tarnwick: the window was destroyed from outside\n"},
        {"windowkill", "tarnwick: the connection to display " + display_ + " was lost\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        window_ = 0;
        ASSERT_NO_FATAL_FAILURE(launch());
        titleScreen();
        type("Return");
        std::this_thread::sleep_for(300ms);
        const pid_t outside = spawn({"xdotool", c.action, std::to_string(window_)}, {"DISPLAY=" + display_});
        EXPECT_EQ(waitForExit(tarnwick_, exitTimeout), 1);
        if (waitForExit(outside, 5s) == -1) kill(outside, SIGKILL);
        EXPECT_EQ(readFile(stderr_), c.line);
    }
}

TEST_F(DesktopTest, WindowOptionSetsTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(launch({"--window", "640x480"}));
    XWindowAttributes attributes{};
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

TEST_F(DesktopTest, ARecordingKilledMidFlightLeavesTheEarlierFileWhole) {
    const auto recording = dir_ / "flight.txt";
    std::ofstream(recording) << "# an earlier flight\n5 75 75 -\n";
    ASSERT_NO_FATAL_FAILURE(launch({"--record", recording.string()}));
    titleScreen();
    type("Return");
    xdotool("keydown", {"Up"});
    std::this_thread::sleep_for(700ms);
    kill(tarnwick_, SIGKILL);
    waitForExit(tarnwick_, exitTimeout);
    EXPECT_EQ(readFile(recording), "# an earlier flight\n5 75 75 -\n");
    // Nothing else is left in the folder: no torn temporary file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

// Before any window: the command line and the script to play.
TEST(DesktopCommandLine, IsCheckedBeforeAnyWindowOpens) {
    const std::string err = "/tmp/tarnwick-cli-" + std::to_string(getpid());
    const std::string bad = err + ".txt";
    std::ofstream(bad) << "1 75 75 -\n2 75 75 B\n";
    struct Case {
        std::string args;
        int status;
        std::string firstLine;
    };
    const Case cases[] = {
        {"--play " + bad, 2, bad + ":2: BUTTONS must be one of - A C AC, found \"B\""},
        {"--fps 0x", 2, "tarnwick: --fps"},
        {"--help", 0, ""},
        {"--version", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                    TARNWICK_PATH + " " + c.args + " >/dev/null 2>" + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string text = readFile(err);
        EXPECT_EQ(text.substr(0, c.firstLine.size()), c.firstLine) << text;
        if (c.status == 0) {
            EXPECT_TRUE(text.empty()) << text;
        }
    }
    std::remove(err.c_str());
    std::remove(bad.c_str());
}

TEST(DesktopWithoutDisplay, ADisplayThatCannotBeOpenedIsNamedAndNothingRunsUnseen) {
    // A display number with no server on it.
    int free = 190;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    const std::string absent = ":" + std::to_string(free);
    struct Case { std::string environment; std::string message; };
    const Case cases[] = {
        {"-u WAYLAND_DISPLAY DISPLAY=" + absent, "tarnwick: cannot open display " + absent},
        {"-u WAYLAND_DISPLAY DISPLAY=garbage", "tarnwick: cannot open display garbage"},
        {"-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nope",
         "tarnwick: cannot open Wayland display nope (XDG_RUNTIME_DIR is not set)"},
        {"-u WAYLAND_DISPLAY DISPLAY=", "tarnwick: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
    };
    const std::string err = "/tmp/tarnwick-display-" + std::to_string(getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const auto start = std::chrono::steady_clock::now();
        const std::string command = "env -u SDL_VIDEODRIVER " + c.environment + " timeout 20 " + TARNWICK_PATH +
                                    " 2>" + err;
        const int status = std::system(command.c_str());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readFile(err), c.message + "\n");
    }
    std::remove(err.c_str());
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndFails) {
    const std::string out = "/tmp/tarnwick-nodisplay-" + std::to_string(getpid());
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                TARNWICK_PATH + " 2>" + out;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    std::remove(out.c_str());
    const std::string text(buffer, n);
    EXPECT_EQ(text.rfind("tarnwick: no display available", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

}  // namespace
