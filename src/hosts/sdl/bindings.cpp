/*
 * Translates between SDL's keys and pad controls, their written names, and the actions they are
 * bound to. The name functions work in both directions, and the default keys are built through the
 * same name lookup. Events are resolved by searching the lists of each action for the item, with a
 * second chance for keys by the letter they type.
 */
#include "hosts/sdl/bindings.h"

#include <SDL_keyboard.h>

#include <algorithm>

namespace tarnwick::sdl {

namespace {

int at(Action action) { return static_cast<int>(action); }

// A linear search in the order of allActions. With each item bound to one action at most, that
// order doesn't affect the answer.
template <typename T>
std::optional<Action> actionHolding(const std::array<std::vector<T>, actionCount>& bound, const T& item) {
    for (const Action action : allActions) {
        const std::vector<T>& list = bound[at(action)];
        if (std::find(list.begin(), list.end(), item) != list.end()) return action;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SDL_Scancode> keyNamed(std::string_view name) {
    // SDL takes a C string, which ends at the first NUL: without this check, "A" followed by a NUL
    // and more text would pass as the key A.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    const SDL_Scancode key = SDL_GetScancodeFromName(std::string(name).c_str());
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return key;
}

// SDL answers an empty string, not null, for a key it has no name for.
std::string keyName(SDL_Scancode key) { return SDL_GetScancodeName(key); }

std::optional<PadControl> padControlNamed(std::string_view name) {
    // Compared here, exactly: SDL's own lookup ignores case and a sign.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        if (const char* known = SDL_GameControllerGetStringForButton(button); known && name == known) {
            return PadControl::button(button);
        }
    }
    // Buttons were tried first and carry no sign; an axis needs its sign and at least one
    // character after it. "-leftx" gives sign -1 and the name "leftx".
    if (name.size() < 2 || (name[0] != '-' && name[0] != '+')) return std::nullopt;
    const int sign = name[0] == '-' ? -1 : 1;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const auto axis = static_cast<SDL_GameControllerAxis>(a);
        const char* known = SDL_GameControllerGetStringForAxis(axis);
        if (!known || name.substr(1) != known) continue;
        // A trigger rests at one end of its range and is only ever pressed.
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        if (trigger && sign < 0) return std::nullopt;
        return PadControl::axis(axis, sign);
    }
    return std::nullopt;
}

// The reverse of padControlNamed: LEFTX with sign -1 gives "-leftx". The index must be one SDL has
// a name for, because a null name can't be made into a string.
std::string padControlName(const PadControl& control) {
    if (control.kind == PadControl::Kind::button) {
        return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(control.index));
    }
    return std::string(control.sign < 0 ? "-" : "+") +
           SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(control.index));
}

Bindings::Keys Bindings::defaultKeys() {
    Keys keys;
    for (const ActionEntry& entry : actionTable) {
        // An entry whose name SDL doesn't know leaves its action with an empty list.
        if (const std::optional<SDL_Scancode> key = keyNamed(entry.desktopKey)) keys[at(entry.action)] = {*key};
    }
    return keys;
}

Bindings::Pad Bindings::defaultPad() {
    Pad pad;
    pad[at(Action::left)] = {PadControl::axis(SDL_CONTROLLER_AXIS_LEFTX, -1),
                             PadControl::button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)};
    pad[at(Action::right)] = {PadControl::axis(SDL_CONTROLLER_AXIS_LEFTX, 1),
                              PadControl::button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
    // SDL's vertical stick axis grows downwards, so pushing the stick forward reads negative.
    pad[at(Action::forward)] = {PadControl::axis(SDL_CONTROLLER_AXIS_LEFTY, -1),
                                PadControl::button(SDL_CONTROLLER_BUTTON_DPAD_UP)};
    pad[at(Action::back)] = {PadControl::axis(SDL_CONTROLLER_AXIS_LEFTY, 1),
                             PadControl::button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    pad[at(Action::climb)] = {PadControl::button(SDL_CONTROLLER_BUTTON_A)};
    pad[at(Action::descend)] = {PadControl::button(SDL_CONTROLLER_BUTTON_B)};
    pad[at(Action::end)] = {PadControl::button(SDL_CONTROLLER_BUTTON_START)};
    return pad;
}

std::optional<Action> Bindings::keyAction(SDL_Scancode place, SDL_Keycode typed) const {
    // The place goes first, so a key bound to some action never does something else because of the
    // letter it types.
    if (const auto action = actionHolding(keys, place)) return action;
    const Keys defaults = defaultKeys();
    for (const auto& [action, letter] : {std::pair{Action::climb, SDLK_a}, std::pair{Action::descend, SDLK_c}}) {
        // On a French layout the key at SDL's Q place types a, so it climbs if nothing is bound to
        // that place. Once the player changes climb's list, it no longer equals the defaults and
        // the letter stops counting.
        if (typed == letter && keys[at(action)] == defaults[at(action)]) return action;
    }
    return std::nullopt;
}

std::optional<Action> Bindings::padAction(const PadControl& control) const { return actionHolding(pad, control); }

// SPACE types neither a nor c, so only the binding of its place decides here; with no action bound
// to it, the comparison is false.
bool Bindings::spaceEnds() const { return keyAction(SDL_SCANCODE_SPACE, SDLK_SPACE) == Action::end; }

}  // namespace tarnwick::sdl
