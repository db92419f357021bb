#include "platform/font_8x8.h"

namespace tarnwick {

// Placeholder until the font is drawn: a solid box for every printable.
const Glyph& glyphFor(char c) {
    static constexpr Glyph blank{};
    static constexpr Glyph box{0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
    const auto code = static_cast<unsigned char>(c);
    return (code > 32 && code <= 126) ? box : blank;
}

}  // namespace tarnwick
