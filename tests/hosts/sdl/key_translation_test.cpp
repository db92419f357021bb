#include "hosts/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace tarnwick::sdl {
namespace {

TEST(KeyTranslation, KeysWithCharacterCodesGiveOneCharacter) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        char c;
    };
    // clang-format off
    constexpr Case cases[] = {
        {SDLK_RETURN, 0, '\r'}, {SDLK_KP_ENTER, 0, '\r'}, {SDLK_ESCAPE, 0, '\x1b'},
        {SDLK_BACKSPACE, 0, '\b'}, {SDLK_TAB, 0, '\t'}, {SDLK_c, KMOD_LCTRL, '\x03'},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto text = pressedKeyText(c.key, c.mod);
        ASSERT_TRUE(text) << c.key;
        EXPECT_EQ(text->view(), std::string(1, c.c)) << c.key;
    }
}

TEST(KeyTranslation, CursorAndFunctionKeysGiveCodeZeroAndTheScanCode) {
    struct Case {
        SDL_Keycode key;
        uint8_t scan;
    };
    // clang-format off
    constexpr Case cases[] = {
        {SDLK_UP, 72}, {SDLK_DOWN, 80}, {SDLK_LEFT, 75}, {SDLK_RIGHT, 77},
        {SDLK_F1, 59}, {SDLK_F10, 68}, {SDLK_HOME, 71}, {SDLK_DELETE, 83},
    };
    // clang-format on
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

TEST(KeyTranslation, StickKeysByPlaceAndClimbAndDescendByLetterToo) {
    struct Case {
        SDL_Scancode place;
        SDL_Keycode key;
        std::optional<StickKey> stick;
    };
    // clang-format off
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, SDLK_LEFT, StickKey::left},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, StickKey::back},
        {SDL_SCANCODE_KP_8, SDLK_UP, std::nullopt},  // the number pad's arrow is not the stick
        {SDL_SCANCODE_A, SDLK_a, StickKey::climb},
        {SDL_SCANCODE_A, SDLK_q, StickKey::climb},    // where A sits, typing Q (AZERTY)
        {SDL_SCANCODE_Q, SDLK_a, StickKey::climb},    // the key that types A (AZERTY)
        {SDL_SCANCODE_C, SDLK_c, StickKey::descend},
        {SDL_SCANCODE_I, SDLK_c, StickKey::descend},  // C typed from another place (Dvorak)
        {SDL_SCANCODE_X, SDLK_x, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(stickKeyOf(c.place, c.key), c.stick) << c.place;
}

}  // namespace
}  // namespace tarnwick::sdl
