/*
 * Looks up glyphs by character code and checks that the printable ones draw something, the space
 * and the codes outside the range draw nothing, and no two printable ones look alike.
 */
#include "display/font_8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarnwick {
namespace {

bool isBlank(const Glyph& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
}

TEST(Font8x8, SpaceIsBlankAndEveryOtherPrintableDrawsSomething) {
    EXPECT_TRUE(isBlank(glyphFor(' ')));
    for (int code = 33; code <= 126; ++code) {
        EXPECT_FALSE(isBlank(glyphFor(static_cast<char>(code))))
            << "code " << code << " '" << static_cast<char>(code) << "'";
    }
}

TEST(Font8x8, CodesOutsidePrintableRangeAreBlank) {
    // Where char is signed, the codes from 128 up reach the lookup as negative values; 200 becomes
    // -56.
    for (int code : {0, 1, 10, 13, 31, 127, 128, 200, 255}) {
        EXPECT_TRUE(isBlank(glyphFor(static_cast<char>(code)))) << "code " << code;
    }
}

// A glyph pasted twice into the table would shift or duplicate a character.
TEST(Font8x8, NoTwoPrintablesShareAGlyph) {
    // Starting b after a compares each pair once: 95 codes make 4465 pairs.
    for (int a = 32; a <= 126; ++a) {
        for (int b = a + 1; b <= 126; ++b) {
            EXPECT_NE(glyphFor(static_cast<char>(a)), glyphFor(static_cast<char>(b)))
                << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "'";
        }
    }
}

}  // namespace
}  // namespace tarnwick
