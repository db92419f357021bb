/*
 * Turns a page of attributes into canvas bytes by first expanding the palette into an RGBA table,
 * then copying one entry per pixel.
 */
#include "hosts/web/rgba_page.h"

#include "hosts/shared/page_colours.h"

namespace tarnwick::web {

void pageToRgba(const Page& page, const Palette& palette, RgbaPage& rgba) {
    const AttributeColours rgb = attributeColours(palette);
    std::array<std::array<uint8_t, 4>, attributeCount> colours{};
    for (int a = 0; a < attributeCount; ++a) {
        // Each cast keeps the low byte, so 0xAA5500 gives 170, 85, 0.
        colours[a] = {static_cast<uint8_t>(rgb[a] >> 16), static_cast<uint8_t>(rgb[a] >> 8),
                      static_cast<uint8_t>(rgb[a]), 255};
    }
    uint8_t* out = rgba.data();
    for (const uint8_t attribute : page) {
        // Only the low four bits choose the colour: 0x1F reads entry 15.
        const std::array<uint8_t, 4>& colour = colours[attribute & 15];
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
        out[3] = colour[3];
        out += 4;
    }
}

}  // namespace tarnwick::web
