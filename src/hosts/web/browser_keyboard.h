#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/shared/keyboard_stick.h"
#include "input/key_queue.h"

namespace tarnwick::web {

// A browser key event as the program needs it: the DOM's key (what the key
// types or its name: "a", " ", "ArrowUp", "F1") and code (where it sits on
// the keyboard: "KeyA", "ArrowUp"), and the modifiers held.
struct DomKeyEvent {
    std::string_view key;
    std::string_view code;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool repeat = false;  // the key is held and this is its auto-repeat
};

// The key text a key press types, as the desktop gives it: the character
// for a key that types one (SPACE gives " "), Enter, Escape, Backspace and
// Tab their character codes, Ctrl+letter its control character, cursor and
// function keys code 0 and their PC scan code. F11 and Alt+Enter, which
// switch full screen, and modifier keys alone type nothing.
std::optional<KeyText> domKeyText(const DomKeyEvent& event);

// What the browser may still do with a key: function keys and keys pressed
// with Ctrl, Alt or Meta keep their browser actions (reload, developer
// tools, shortcuts); every other key belongs to the page, so the arrows and
// SPACE do not scroll it.
bool keepsBrowserAction(const DomKeyEvent& event);

// The keyboard as key events give it: the keys typed since the last key
// poll, and the keyboard stick. The arrow keys are found by their place,
// like the desktop's scan codes, and A and C by their place or by the
// letter they type; A and C are still typed. A SPACE that a full queue cannot take asks to end the
// flight.
class BrowserKeyboard {
public:
    // Returns whether the browser's own action for the key is to be kept.
    bool keyDown(const DomKeyEvent& event);
    void keyUp(const DomKeyEvent& event);
    // Keys released while the page had no focus send no key-up.
    void focusLost();

    // Moves the keys typed since the last call into the program's queue.
    void moveTyped(KeyQueue& queue);
    bool spaceLost() const { return spaceLost_; }

    StickReading stick() const { return stick_.reading(); }

private:
    void hold(const DomKeyEvent& event, bool down);

    KeyQueue typed_;
    KeyboardStick stick_;
    bool spaceLost_ = false;
};

}  // namespace tarnwick::web
