// How long a program takes from its start to its first picture on an X
// display: the time from fork to the first pixel of the root window that is
// not black (the server's root must be black, Xvfb -br), read back every
// millisecond along fifteen rows across the screen, so that reading costs
// the server little. Prints the milliseconds, then ends the program.
//
//   first_picture COMMAND [ARG]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double millisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1e3 + (now.tv_nsec - start.tv_nsec) / 1e6;
}

bool anyColour(Display* display, Window root, int width, int height) {
    constexpr int rows = 16;
    for (int row = 1; row < rows; ++row) {
        XImage* image = XGetImage(display, root, 0, row * height / rows, width, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        bool found = false;
        for (int x = 0; x < width && !found; ++x) found = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(image);
        if (found) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_picture COMMAND [ARG]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_picture: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    if (anyColour(display, root, width, height)) {
        std::fprintf(stderr, "first_picture: the root window is not black (start Xvfb with -br)\n");
        return 1;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double shown = -1;
    while (millisecondsSince(start) < 10'000) {
        if (anyColour(display, root, width, height)) {
            shown = millisecondsSince(start);
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) return 1;
        usleep(1000);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (shown < 0) return 1;
    std::printf("%.1f\n", shown);
    return 0;
}
