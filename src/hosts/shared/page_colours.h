#pragma once

#include <array>
#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick {

// The usual RGB values of the 16 standard display colours, 0xRRGGBB, in
// colour-number order: black, blue, green, cyan, red, magenta, brown, light
// grey, dark grey, light blue, light green, light cyan, light red, light
// magenta, yellow, white.
// clang-format off
constexpr std::array<uint32_t, 16> standardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// clang-format on

// What each attribute shows through the palette, 0xRRGGBB: the one
// conversion from attributes to colours that the window, the page and the
// PNG files all use, so they show the same colours.
using AttributeColours = std::array<uint32_t, attributeCount>;

inline AttributeColours attributeColours(const Palette& palette) {
    AttributeColours colours{};
    for (int a = 0; a < attributeCount; ++a) colours[a] = standardColours[palette[a] & 15];
    return colours;
}

// The page and palette a host last put on view. The title wait refreshes at
// every poll; a host puts the page again only when this says it changed.
class ShownPicture {
public:
    // True until the first take, and whenever the shown page or the palette
    // differs from what was taken.
    bool differsFrom(const RasterDisplay& display) const {
        return !taken_ || display.shown() != page_ || display.palette() != palette_;
    }
    void take(const RasterDisplay& display) {
        page_ = display.shown();
        palette_ = display.palette();
        taken_ = true;
    }

    const Page& page() const { return page_; }
    const Palette& palette() const { return palette_; }

private:
    bool taken_ = false;
    Page page_{};
    Palette palette_{};
};

}  // namespace tarnwick
