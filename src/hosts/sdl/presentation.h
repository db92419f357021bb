#pragma once

#include <string>

#include "hosts/sdl/settings_file.h"

namespace tarnwick::sdl {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

// Where the 320x200 page goes in an output of the given size, centred, the
// rest black, and how it gets there: each page pixel repeated a whole
// number of times across and down (nearest-neighbour), then, where that
// picture is not already the area's size, filtered smoothly to it.
//
// 4:3: the largest 4:3 area that fits (each pixel 1.2 times as tall as
// wide), over the largest whole multiple of the page that fits in it, the
// same across and down, so rows stay even.
// integer: the largest whole multiple of the page that fits, square pixels.
// integer-4:3: whole multiples across and down, the one down nearest 1.2
// times the one across (which makes the page's 320x200 nearest 4:3 at that
// width), for the widest across whose height fits: 5 by 6 at 1600x1200,
// exactly 4:3. Where only 1 by 1 or 2 by 2 would fit so, which are square,
// the integer mode's picture.
// The two exact modes are never filtered. An output too small for the page
// itself has no whole multiple to show: it gets the 4:3 picture, shrunk.
struct Layout {
    Rect area;
    int multiple = 1;      // across
    int multipleDown = 1;  // the same as across but in the exact modes
    bool smooth = true;    // false: area is exactly the page times the multiples
    bool operator==(const Layout&) const = default;
};

Layout layoutFor(int outputWidth, int outputHeight, ScaleMode mode = ScaleMode::Stretch4To3);

// The next of the modes, in the order a key steps through them:
// 4:3, integer, integer-4:3, and round again.
ScaleMode nextScaleMode(ScaleMode mode);
// The next mode whose picture differs from mode's in an output of that
// size, so that a press never seems to do nothing (at 1024x768 integer and
// integer-4:3 are both the 3x picture); the next one where all look alike.
ScaleMode nextDistinctScaleMode(ScaleMode mode, int outputWidth, int outputHeight);

// What the window's title says for a moment after the mode changes: the
// mode's name and, in the exact modes, the multiples ("integer 3x").
std::string scaleModeCaption(ScaleMode mode, int outputWidth, int outputHeight);

// The default window size: the largest whole multiple of 320x240 that fits
// in most of the desktop, at least 960x720 where the desktop has room.
void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height);

}  // namespace tarnwick::sdl
