#pragma once

namespace tarnwick::sdl {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

// Where the 320x200 page goes in an output of the given size: the largest
// 4:3 area that fits, centred (each pixel 1.2 times as tall as wide), and the
// whole multiple of the page that the nearest-neighbour pass scales to
// before the final smooth pass, so rows stay even.
struct Layout {
    Rect area;
    int multiple = 1;
};

Layout layoutFor(int outputWidth, int outputHeight);

// The default window size: the largest whole multiple of 320x240 that fits
// in most of the desktop, at least 960x720 where the desktop has room.
void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height);

}  // namespace tarnwick::sdl
