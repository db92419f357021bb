#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/shared/actions.h"
#include "hosts/shared/keyboard_stick.h"

namespace tarnwick::sdl {

inline std::optional<StickKey> stickKeyOf(Action action) {
    if (static_cast<int>(action) > static_cast<int>(Action::descend)) return std::nullopt;
    return static_cast<StickKey>(action);
}

// A key goes by its place on the keyboard, under SDL's name for that place
// ("A" is where A sits on a US keyboard, whatever the layout types there).
std::optional<SDL_Scancode> keyNamed(std::string_view name);
std::string keyName(SDL_Scancode key);

// A control of a pad with the standard layout: a button, or one way of an
// axis. Axes are written with the way they are pushed in front, "-leftx"
// (left), "+lefty" (back, down), "+righttrigger" (pressed); a trigger has
// only "+".
struct PadControl {
    enum class Kind : uint8_t { button, axis };
    Kind kind = Kind::button;
    int index = 0;  // an SDL_GameControllerButton or SDL_GameControllerAxis
    int sign = 1;   // for an axis: -1 or +1
    bool operator==(const PadControl&) const = default;

    static PadControl button(SDL_GameControllerButton b) { return {Kind::button, b, 1}; }
    static PadControl axis(SDL_GameControllerAxis a, int sign) { return {Kind::axis, a, sign}; }
};

std::optional<PadControl> padControlNamed(std::string_view name);
std::string padControlName(const PadControl& control);

// How much of a stick's travel from the middle is rest: a third unless the
// player says otherwise, which is where the program's own rest band falls
// on a stick read linearly.
constexpr double defaultDeadZone = 1.0 / 3.0;
constexpr double maxDeadZone = 0.9;

// What every key and pad control does. Each key and each control is bound
// to one action at most (binding_conflicts.h has how the settings file
// keeps it so).
struct Bindings {
    using Keys = std::array<std::vector<SDL_Scancode>, actionCount>;
    using Pad = std::array<std::vector<PadControl>, actionCount>;

    static Keys defaultKeys();
    static Pad defaultPad();

    Keys keys = defaultKeys();
    Pad pad = defaultPad();
    double deadZone = defaultDeadZone;

    // The action of a key by its place; failing that, climb and descend
    // while they keep their default keys are also the keys that type A and
    // C, for layouts that put those letters elsewhere.
    std::optional<Action> keyAction(SDL_Scancode place, SDL_Keycode typed) const;
    // The action of a pad control, if any.
    std::optional<Action> padAction(const PadControl& control) const;
    // Whether typing SPACE ends the flight: only while SPACE is bound to end.
    bool spaceEnds() const;

    bool operator==(const Bindings&) const = default;
};

}  // namespace tarnwick::sdl
