#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "input/key_queue.h"

namespace tarnwick {

// The key texts of host keys, shared by the backends: each maps its own key
// codes onto these, so a key gives the same text on every host.

// Keys that type no text of their own. Enter, Escape, Backspace and Tab have
// a character code; the rest give code 0 and their PC scan code.
enum class NamedKey : uint8_t {
    Enter,
    Escape,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
};

KeyText namedKeyText(NamedKey key);

// Ctrl with a letter (either case) types that letter's control character,
// Ctrl+A code 1 to Ctrl+Z code 26; nothing for other characters.
std::optional<KeyText> controlKeyText(char32_t character);

// A typed character: its one-character text when it has an 8-bit character
// code (32 to 255, less 127); characters beyond have no code and type nothing.
std::optional<KeyText> typedKeyText(char32_t character);

// The key texts of typed text (UTF-8), one per character with a code; a
// cut-off sequence types nothing. Returns how many were written.
int textKeys(const char* utf8, KeyText* out, int capacity);

// Puts a typed key in the program's queue. A full queue drops a key, as a
// full keyboard buffer does, but a SPACE must not be lost that way: false
// means a SPACE could not be queued, and the host then ends the flight
// after the frame in progress, as it does when its window is closed.
bool queueTypedKey(KeyQueue& queue, KeyText key);

// The character of a text that is exactly one whole UTF-8 character;
// nothing for a longer text (a key's name, such as "Shift") or a cut-off one.
std::optional<char32_t> onlyCharacter(std::string_view utf8);

}  // namespace tarnwick
