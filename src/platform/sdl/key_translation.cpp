/*
 * Turns SDL key presses and typed text into the key texts the program reads. pressedKeyText covers
 * control, cursor and function keys and yields nothing for the rest, such as a plain letter, while
 * textKeys converts UTF-8 text. isFullScreenToggle picks out the window's own shortcut.
 */
#include "platform/sdl/key_translation.h"

namespace tarnwick::sdl {

namespace {

struct ScanCodeKey {
    SDL_Keycode key;
    uint8_t scanCode;
};

// The PC keyboard's scan codes for keys without a character code.
constexpr ScanCodeKey scanCodeKeys[] = {
    {SDLK_F1, 59},       {SDLK_F2, 60},        {SDLK_F3, 61},     {SDLK_F4, 62},
    {SDLK_F5, 63},       {SDLK_F6, 64},        {SDLK_F7, 65},     {SDLK_F8, 66},
    {SDLK_F9, 67},       {SDLK_F10, 68},       {SDLK_F12, 134},   {SDLK_HOME, 71},
    {SDLK_UP, 72},       {SDLK_PAGEUP, 73},    {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_END, 79},      {SDLK_DOWN, 80},      {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82},
    {SDLK_DELETE, 83},
};

}  // namespace

std::optional<KeyText> pressedKeyText(SDL_Keycode key, Uint16 modifiers) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyText::character('\r');
    case SDLK_ESCAPE: return KeyText::character('\x1b');
    case SDLK_BACKSPACE: return KeyText::character('\b');
    case SDLK_TAB: return KeyText::character('\t');
    default: break;
    }
    for (const ScanCodeKey& entry : scanCodeKeys) {
        if (entry.key == key) return KeyText::scanCode(entry.scanCode);
    }
    // Ctrl+letter types a control character and no text.
    if ((modifiers & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
        // Ctrl+C, for example, gives 'c' - 'a' + 1 = 3.
        return KeyText::character(static_cast<char>(key - SDLK_a + 1));
    }
    return std::nullopt;
}

int textKeys(const char* utf8, KeyText* out, int capacity) {
    int count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0 && count < capacity) {
        uint32_t code;
        int length;
        if (*p < 0x80) {
            code = *p;
            length = 1;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1F;
            length = 2;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0F;
            length = 3;
        } else {
            code = *p & 0x07;
            length = 4;
        }
        int i = 1;
        // For the bytes C3 A9, code starts as 3 and becomes 3 * 64 + 41 = 233. A sequence cut
        // short stops at the first byte that is no continuation, the final zero included, so p
        // never passes the end of the text.
        for (; i < length && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
        p += i;
        if (i == length && code >= 32 && code < 256 && code != 127) {
            out[count++] = KeyText::character(static_cast<char>(code));
        }
    }
    return count;
}

// pressedKeyText ignores Alt and still gives a carriage return for Alt+Enter, so a caller that
// wants only the toggle must test this first.
bool isFullScreenToggle(SDL_Keycode key, Uint16 modifiers) {
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
}

}  // namespace tarnwick::sdl
