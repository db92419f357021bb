#pragma once

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "hosts/sdl/bindings.h"
#include "hosts/shared/keyboard_stick.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

// The key text of a key press that carries no typed text: keys with a
// character code (Enter, Escape, Backspace, Tab, Ctrl+letter) give that one
// character, cursor and function keys give code 0 and their PC scan code.
// Keys that type text give nothing here; their text comes through
// textKeys (hosts/shared/key_texts.h). Modifier keys alone give nothing.
std::optional<KeyText> pressedKeyText(SDL_Keycode key, Uint16 modifiers);

// Alt+Enter switches full screen whatever the bindings say.
bool isAltEnter(SDL_Keycode key, Uint16 modifiers);

// What one keyboard event does under the bindings.
struct KeyEffect {
    std::optional<std::pair<StickKey, bool>> stick;  // a stick key going down (true) or up
    std::optional<Action> window;                    // full screen, screenshot or scale
    std::vector<KeyText> typed;                      // into the program's queue, in order

    bool operator==(const KeyEffect&) const = default;
};

// Turns key and text events into what they do. The program ends the
// flight on a typed SPACE and starts it from the title on any typed key,
// so: a key bound to end types SPACE, and SPACE types Enter once it is not
// bound to end. A stick key types what it types on its own when first
// pressed (Enter if that is nothing), so that it still starts the flight;
// its auto-repeat types nothing, the stick holding it down already. A key
// bound to the window's actions types nothing.
class KeyTranslator {
public:
    explicit KeyTranslator(Bindings bindings = {}) : bindings_(std::move(bindings)) {}

    KeyEffect translate(const SDL_Event& event);

private:
    KeyEffect pressed(const SDL_KeyboardEvent& key);
    KeyEffect typedText(const char* text);

    Bindings bindings_;
    // Set by a key press whose own text, in the text event SDL sends next,
    // is not typed: the press typed for it already, or types nothing.
    bool dropText_ = false;
};

}  // namespace tarnwick::sdl
