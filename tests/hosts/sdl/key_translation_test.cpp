#include "hosts/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

TEST(KeyTranslation, KeysWithCharacterCodesGiveOneCharacter) {
    struct Case { SDL_Keycode key; Uint16 mod; char c; };
    constexpr Case cases[] = {
        {SDLK_RETURN, 0, '\r'}, {SDLK_KP_ENTER, 0, '\r'}, {SDLK_ESCAPE, 0, '\x1b'},
        {SDLK_BACKSPACE, 0, '\b'}, {SDLK_TAB, 0, '\t'}, {SDLK_c, KMOD_LCTRL, '\x03'},
    };
    for (const Case& c : cases) {
        const auto text = pressedKeyText(c.key, c.mod);
        ASSERT_TRUE(text) << c.key;
        EXPECT_EQ(text->view(), std::string(1, c.c)) << c.key;
    }
}

TEST(KeyTranslation, CursorAndFunctionKeysGiveCodeZeroAndTheScanCode) {
    struct Case { SDL_Keycode key; uint8_t scan; };
    constexpr Case cases[] = {
        {SDLK_UP, 72}, {SDLK_DOWN, 80}, {SDLK_LEFT, 75}, {SDLK_RIGHT, 77},
        {SDLK_F1, 59}, {SDLK_F10, 68}, {SDLK_HOME, 71}, {SDLK_DELETE, 83},
    };
    for (const Case& c : cases) {
        const auto text = pressedKeyText(c.key, 0);
        ASSERT_TRUE(text) << c.key;
        ASSERT_EQ(text->length, 2);
        EXPECT_EQ(text->chars[0], '\0');
        EXPECT_EQ(static_cast<uint8_t>(text->chars[1]), c.scan);
    }
}

TEST(KeyTranslation, TextKeysAndModifiersAloneGiveNoPressText) {
    EXPECT_FALSE(pressedKeyText(SDLK_SPACE, 0));  // SPACE comes as typed text
    EXPECT_FALSE(pressedKeyText(SDLK_a, 0));
    EXPECT_FALSE(pressedKeyText(SDLK_LSHIFT, KMOD_LSHIFT));
}

TEST(KeyTranslation, AltEnterF11AndF12BelongToTheWindow) {
    EXPECT_TRUE(isFullScreenToggle(SDLK_F11, 0));
    EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, 0));
    EXPECT_TRUE(isScreenshotKey(SDLK_F12));
    EXPECT_FALSE(isScreenshotKey(SDLK_F10));
}

}  // namespace
}  // namespace tarnwick::sdl
