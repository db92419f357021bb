#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/shared/actions.h"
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

// The actions of a key, one bit per Action.
using KeyActions = uint16_t;
constexpr KeyActions actionBit(Action action) { return static_cast<KeyActions>(1u << static_cast<int>(action)); }
constexpr KeyActions stickActions = 0x3f;
// Full screen, screenshot and scaling, which the page acts on itself.
constexpr KeyActions pageActions = [] {
    KeyActions actions = 0;
    for (const ActionEntry& entry : actionTable) {
        if (entry.aroundFlight) actions |= actionBit(entry.action);
    }
    return actions;
}();

// The keys bound to each action, named by where they sit (the DOM's code:
// "ArrowLeft", "KeyA", "Space", "F10").
class KeyBindings {
public:
    // The page's keys until the player changes them (actions.h): the arrows,
    // A climbs, C descends, SPACE ends, F10 cycles the scaling; full screen
    // and screenshot have their buttons only.
    static KeyBindings defaults();
    // The page's form of them: one "ACTION CODE" line per key, the actions
    // by their names in actions.h. Lines naming no action are skipped.
    static KeyBindings fromText(std::string_view text);

    // A code bound already keeps its action, as the page's settings keep the
    // first action that names it.
    void bind(std::string_view code, Action action);
    // The actions of a key: those of its place; or, where its place is bound
    // to nothing and it types a letter, those of that letter's place, so that
    // the key that types A climbs whatever the layout.
    KeyActions actionsOf(const DomKeyEvent& event) const;

private:
    KeyActions actionsOfCode(std::string_view code) const;

    std::vector<std::pair<std::string, KeyActions>> codes_;
};

// The keyboard as key events give it: the keys typed since the last key
// poll, and the keyboard stick, held by the keys bound to it (KeyBindings).
// A stick key still types what it types. A key bound to end types SPACE;
// any other that would type SPACE types Enter instead, which starts the
// flight from the title and ends nothing. The page's own keys type nothing
// and lose their browser action, unless pressed with Ctrl, Alt or Meta.
// Tab is never typed: it moves between the page's controls. A SPACE that a
// full queue cannot take asks to end the flight.
class BrowserKeyboard {
public:
    explicit BrowserKeyboard(KeyBindings bindings = KeyBindings::defaults()) : bindings_(std::move(bindings)) {}

    // Returns whether the browser's own action for the key is to be kept.
    bool keyDown(const DomKeyEvent& event);
    // The same for the key's release.
    bool keyUp(const DomKeyEvent& event);
    // Keys released while the page had no focus send no key-up.
    void focusLost();
    // Keys held are let go: their key-up may no longer find them.
    void rebind(KeyBindings bindings);

    // Moves the keys typed since the last call into the program's queue.
    void moveTyped(KeyQueue& queue);
    bool spaceLost() const { return spaceLost_; }

    StickReading stick() const { return stick_.reading(); }

private:
    void hold(KeyActions actions, bool down);

    KeyBindings bindings_;
    KeyQueue typed_;
    KeyboardStick stick_;
    bool spaceLost_ = false;
};

}  // namespace tarnwick::web
