#pragma once

// What the end-to-end tests share: starting programs, a virtual X server
// with the real tarnwick in it, and reading back its window and files.

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool, Status) would clash.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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
#include <utility>
#include <vector>

extern char** environ;

namespace tarnwick::e2e {

// Every program these tests start reads its settings from a folder that
// holds none, never from the home folder of whoever runs them.
// The folder goes when the tests do.
struct IsolatedSettings {
    std::string folder = "/tmp/tarnwick-e2e-settings-" + std::to_string(getpid());
    bool isolated = ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
    ~IsolatedSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};
inline const IsolatedSettings settingsIsolated;

using namespace std::chrono_literals;

// What a spawned program starts with besides its arguments and environment.
struct ChildSetup {
    int passFd = -1;        // handed on as descriptor 3, if not -1
    std::string errorPath;  // stderr, else /dev/null
    int outFd = -1;         // stdout, else /dev/null
    // setrlimit before the program starts: a resource and its soft limit.
    std::vector<std::pair<int, rlim_t>> limits;
};

inline ChildSetup passingFd(int fd) {
    ChildSetup setup;
    setup.passFd = fd;
    return setup;
}
inline ChildSetup errorsTo(const std::string& path) {
    ChildSetup setup;
    setup.errorPath = path;
    return setup;
}
inline ChildSetup outputTo(int fd) {
    ChildSetup setup;
    setup.outFd = fd;
    return setup;
}
inline ChildSetup limitedTo(int resource, rlim_t limit) {
    ChildSetup setup;
    setup.limits = {{resource, limit}};
    return setup;
}

// Starts a program with DISPLAY replaced by extraEnv's. Its output goes to
// /dev/null unless setup says otherwise (a child left behind must not hold
// the test runner's pipes open), and the child is killed if the test
// process dies.
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                   const ChildSetup& setup = {}) {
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
    dup2(setup.outFd == -1 ? null : setup.outFd, 1);
    dup2(setup.errorPath.empty() ? null : open(setup.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (setup.passFd != -1) dup2(setup.passFd, 3);
    for (const auto& [resource, limit] : setup.limits) {
        rlimit current{};
        getrlimit(resource, &current);
        current.rlim_cur = limit;
        setrlimit(resource, &current);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

// The exit status, or -1 if the process is still running after the timeout.
inline int waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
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
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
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
inline int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(ignoreXErrors);
        // The server picks a free display itself and writes its number to
        // the pipe, so tests running side by side never share one.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
                      passingFd(fds[1]));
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
        // A parameterised test's name holds a slash ("Name/0"), which
        // would leave a folder of the name's first part behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = std::filesystem::temp_directory_path() / ("tarnwick-e2e-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    // Starts tarnwick with the arguments and waits for its window. What it
    // writes on stderr goes to the file stderr_.
    void launch(const std::vector<std::string>& args = {}, ChildSetup setup = {}) {
        std::vector<std::string> command = {TARNWICK_PATH};
        command.insert(command.end(), args.begin(), args.end());
        stderr_ = dir_.string() + ".stderr";
        setup.errorPath = stderr_.string();
        tarnwick_ = spawn(command, {"DISPLAY=" + display_}, setup);
        ASSERT_GT(tarnwick_, 0);
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!window_ && std::chrono::steady_clock::now() < deadline) {
            window_ = findWindow(DefaultRootWindow(x_));
            if (!window_) std::this_thread::sleep_for(20ms);
        }
        ASSERT_NE(window_, 0u) << "tarnwick opened no window";
    }

    void TearDown() override {
        // A test may have stopped the server; a stopped one would hold
        // the test's own connection, and its end, for ever.
        if (xvfb_ > 0) kill(xvfb_, SIGCONT);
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
                if (std::strcmp(name, "Tarnwick") == 0 && XGetWindowAttributes(x_, children[i], &attributes) &&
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

// A PNG file's pixels as RGB rows; empty when it cannot be read.
inline std::vector<unsigned char> pngPixels(const std::filesystem::path& path, int& width, int& height) {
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

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The frames a flight script holds: the sum of its lines' counts.
inline long scriptFrames(const std::string& script) {
    std::istringstream lines(script);
    long frames = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') frames += std::stol(line);
    }
    return frames;
}

// The frame number in a screenshot's name, tarnwick-NNNNNN.png.
inline long shotFrame(const std::filesystem::path& shot) { return std::stol(shot.filename().string().substr(9, 6)); }

}  // namespace tarnwick::e2e
