/*
 * Feeds made-up SDL events to the key translation and compares the results. pressedKeyText turns a
 * single key press into typed text, while KeyTranslator takes whole events and gives stick
 * changes, a window action and typed text together. The translator remembers what earlier events
 * did, because SDL reports a key press and the text it types as separate events, so the order of
 * the steps matters.
 */
#include "hosts/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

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
        // Ctrl+C gives the control character 3, while C alone gives no text on its press.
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
        // Up, for instance, gives the two characters 0 and 72. The test stops here on another
        // length, so the second character is not read when it is missing.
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

// The place is the physical key and the keycode is what the layout makes of it. Tests give the two
// separately to act out other layouts, such as place A with keycode q for AZERTY.
SDL_Event keyEvent(Uint32 type, SDL_Scancode place, SDL_Keycode key, Uint16 mod, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = place;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}
SDL_Event down(SDL_Scancode place, SDL_Keycode key, Uint16 mod = 0) {
    return keyEvent(SDL_KEYDOWN, place, key, mod, false);
}
// SDL reports auto-repeat as further key-down events with the repeat flag set.
SDL_Event held(SDL_Scancode place, SDL_Keycode key) { return keyEvent(SDL_KEYDOWN, place, key, 0, true); }
SDL_Event up(SDL_Scancode place, SDL_Keycode key) { return keyEvent(SDL_KEYUP, place, key, 0, false); }
SDL_Event text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so longer text would be cut to fit and still end in a zero.
    std::snprintf(event.text.text, sizeof event.text.text, "%s", typed);
    return event;
}

// The three parts of an effect are the stick changes, the window action and the typed text. This
// helper and the next two each fill in what they are named for and leave the rest empty.
KeyEffect stick(StickKey key, bool isDown, std::vector<KeyText> typed = {}) { return {{{key, isDown}}, {}, typed}; }
KeyEffect window(Action action) { return {{}, action, {}}; }
KeyEffect typing(std::vector<KeyText> typed) { return {{}, {}, typed}; }
const KeyEffect nothing{};
const KeyText space = KeyText::character(' ');
const KeyText enter = KeyText::character('\r');
KeyText letter(char c) { return KeyText::character(c); }

struct Step {
    const char* what;
    SDL_Event event;
    KeyEffect effect;
};

// All steps go through one translator, so each depends on those before it: the text "a" is typed
// after a fresh press of A but dropped after its auto-repeat. A failed step is reported by its
// description and the later ones still run.
void play(KeyTranslator& keys, std::initializer_list<Step> steps) {
    for (const Step& step : steps) EXPECT_EQ(keys.translate(step.event), step.effect) << step.what;
}

TEST(KeyTranslation, TheDefaultBindingsAreTheKeysOfOld) {
    KeyTranslator keys;
    // The optional can be dereferenced because the left arrow has a text, code 0 and then 75.
    const KeyText leftArrow = *pressedKeyText(SDLK_LEFT, 0);
    // clang-format off
    play(keys, {
        {"arrow down types its key", down(SDL_SCANCODE_LEFT, SDLK_LEFT), stick(StickKey::left, true, {leftArrow})},
        {"its auto-repeat does not", held(SDL_SCANCODE_LEFT, SDLK_LEFT), stick(StickKey::left, true)},
        {"arrow up", up(SDL_SCANCODE_LEFT, SDLK_LEFT), stick(StickKey::left, false)},
        {"the number pad's arrow is not the stick", down(SDL_SCANCODE_KP_8, SDLK_KP_8), nothing},
        {"A down", down(SDL_SCANCODE_A, SDLK_a), stick(StickKey::climb, true)},
        {"A types its letter", text("a"), typing({letter('a')})},
        {"A's auto-repeat", held(SDL_SCANCODE_A, SDLK_a), stick(StickKey::climb, true)},
        {"is not typed", text("a"), nothing},
        {"where A sits, typing Q (AZERTY)", down(SDL_SCANCODE_A, SDLK_q), stick(StickKey::climb, true)},
        {"the key that types A (AZERTY)", down(SDL_SCANCODE_Q, SDLK_a), stick(StickKey::climb, true)},
        {"C typed from another place (Dvorak)", down(SDL_SCANCODE_I, SDLK_c), stick(StickKey::descend, true)},
        {"another letter", down(SDL_SCANCODE_X, SDLK_x), nothing},
        {"types", text("x"), typing({letter('x')})},
        {"SPACE down", down(SDL_SCANCODE_SPACE, SDLK_SPACE), typing({space})},
        {"is typed once", text(" "), nothing},
        {"F11", down(SDL_SCANCODE_F11, SDLK_F11), window(Action::fullScreen)},
        {"F11 held switches once", held(SDL_SCANCODE_F11, SDLK_F11), nothing},
        {"Alt+Enter", down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), window(Action::fullScreen)},
        {"Enter", down(SDL_SCANCODE_RETURN, SDLK_RETURN), typing({enter})},
        {"F12", down(SDL_SCANCODE_F12, SDLK_F12), window(Action::screenshot)},
        {"F10", down(SDL_SCANCODE_F10, SDLK_F10), window(Action::scale)},
    });
    // clang-format on
}

TEST(KeyTranslation, RemappedKeysGoByPlaceAndOnlyTheBoundEndKeyEndsTheFlight) {
    Bindings bindings;
    // Assigning a list replaces the action's default keys, and with them the match by letter. So A
    // stops climbing wherever it sits, while descend, left alone here, still answers to the letter
    // C.
    bindings.keys[static_cast<int>(Action::climb)] = {SDL_SCANCODE_W};
    bindings.keys[static_cast<int>(Action::left)] = {SDL_SCANCODE_J};
    // Two keys may share an action. SPACE is not among them, so when it is typed it comes out as
    // Enter, which can start a flight but not end one; "a b" becomes a, Enter, b.
    bindings.keys[static_cast<int>(Action::end)] = {SDL_SCANCODE_Q, SDL_SCANCODE_ESCAPE};
    bindings.keys[static_cast<int>(Action::screenshot)] = {SDL_SCANCODE_P};
    // Shift types no text of its own, so the translator adds an Enter to its first press, and none
    // to the repeats.
    bindings.keys[static_cast<int>(Action::back)] = {SDL_SCANCODE_LSHIFT};
    KeyTranslator keys(bindings);
    const KeyText leftArrow = *pressedKeyText(SDLK_LEFT, 0);
    // clang-format off
    play(keys, {
        {"W climbs", down(SDL_SCANCODE_W, SDLK_w), stick(StickKey::climb, true)},
        {"and types w, which starts the flight", text("w"), typing({letter('w')})},
        {"W typing Z (AZERTY) climbs too", down(SDL_SCANCODE_W, SDLK_z), stick(StickKey::climb, true)},
        {"A no longer climbs", down(SDL_SCANCODE_A, SDLK_a), nothing},
        {"nor the key typing A elsewhere", down(SDL_SCANCODE_S, SDLK_a), nothing},
        {"C still descends by its letter", down(SDL_SCANCODE_I, SDLK_c), stick(StickKey::descend, true)},
        {"J turns left", down(SDL_SCANCODE_J, SDLK_j), stick(StickKey::left, true)},
        {"the arrow no longer does", down(SDL_SCANCODE_LEFT, SDLK_LEFT), typing({leftArrow})},
        {"Q types SPACE", down(SDL_SCANCODE_Q, SDLK_q), typing({space})},
        {"and not q", text("q"), nothing},
        {"Escape types SPACE", down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), typing({space})},
        {"held, once", held(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), nothing},
        {"SPACE down types nothing itself", down(SDL_SCANCODE_SPACE, SDLK_SPACE), nothing},
        {"its text starts the flight but ends nothing", text(" "), typing({enter})},
        {"nor SPACE in typed text", text("a b"), typing({letter('a'), enter, letter('b')})},
        {"P saves a screenshot", down(SDL_SCANCODE_P, SDLK_p), window(Action::screenshot)},
        {"and types nothing", text("p"), nothing},
        {"F12 is a key like any other", down(SDL_SCANCODE_F12, SDLK_F12), nothing},
        {"a key typing nothing still starts the flight", down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT),
         stick(StickKey::back, true, {enter})},
        {"but not as it repeats", held(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), stick(StickKey::back, true)},
        {"Alt+Enter still switches full screen", down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT),
         window(Action::fullScreen)},
    });
    // clang-format on
}

TEST(KeyTranslation, AKeysOwnPlaceWinsOverTheLetterItTypes) {
    // On AZERTY the key where Q sits types A, the default's second climb key.
    Bindings bindings;
    // Climb keeps its defaults, so this one key press matches two actions: end by its place and
    // climb by its letter.
    bindings.keys[static_cast<int>(Action::end)] = {SDL_SCANCODE_Q};
    KeyTranslator keys(bindings);
    EXPECT_EQ(keys.translate(down(SDL_SCANCODE_Q, SDLK_a)), typing({space}));
    // The other way round, place A climbs even though it types q, because end is bound to the
    // place Q and not to the letter.
    EXPECT_EQ(keys.translate(down(SDL_SCANCODE_A, SDLK_q)), stick(StickKey::climb, true));
}

}  // namespace
}  // namespace tarnwick::sdl
