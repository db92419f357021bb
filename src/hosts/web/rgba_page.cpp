#include "hosts/web/rgba_page.h"

#include <cstring>

#include "hosts/shared/page_colours.h"

namespace tarnwick::web {

void pageToRgba(const Page& page, const Palette& palette, RgbaPage& rgba) {
    const AttributeColours rgb = attributeColours(palette);
    std::array<std::array<uint8_t, 4>, attributeCount> colours{};
    for (int a = 0; a < attributeCount; ++a) {
        colours[a] = {static_cast<uint8_t>(rgb[a] >> 16), static_cast<uint8_t>(rgb[a] >> 8),
                      static_cast<uint8_t>(rgb[a]), 255};
    }
    // Each pixel's four bytes are copied as one: a single store, not four.
    uint8_t* out = rgba.data();
    for (const uint8_t attribute : page) {
        std::memcpy(out, colours[attribute & 15].data(), 4);
        out += 4;
    }
}

}  // namespace tarnwick::web
