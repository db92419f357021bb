#pragma once

#include <SDL.h>

#include <optional>

#include "hosts/shared/keyboard_stick.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

// The key text of a key press that carries no typed text: keys with a
// character code (Enter, Escape, Backspace, Tab, Ctrl+letter) give that one
// character, cursor and function keys give code 0 and their PC scan code.
// Keys that type text give nothing here; their text comes through
// textKeys (hosts/shared/key_texts.h). Modifier keys alone give nothing.
std::optional<KeyText> pressedKeyText(SDL_Keycode key, Uint16 modifiers);

// Keys the window keeps for itself, which type nothing: Alt+Enter and F11
// toggle full screen, F12 saves a screenshot.
bool isFullScreenToggle(SDL_Keycode key, Uint16 modifiers);
bool isScreenshotKey(SDL_Keycode key);

// The stick key a key is, if any: the arrows by their place, climb and
// descend by the place of A and C on a US keyboard or by the letters A and
// C, whichever layout types them.
std::optional<StickKey> stickKeyOf(SDL_Scancode place, SDL_Keycode key);

}  // namespace tarnwick::sdl
