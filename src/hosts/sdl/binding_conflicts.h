#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/shared/actions.h"

namespace tarnwick::sdl {

// The rule for keys (or pad controls) that a settings file names more than
// once. What the file gives an action replaces its defaults; an item it
// names twice goes to the first action in the file's order, and the other
// does not get it. An action the file leaves alone keeps its defaults but
// those the file gives to another action; one whose whole list went to
// others goes back to its defaults, again but those another action holds.
// No item ends up with two actions, and every item the file gives to one
// action alone is that action's. The page keeps its stored keys by the
// same rule (web/page/stored_keys.js).

// One action's list as the file gives it, each item once.
template <typename T>
struct GivenList {
    Action action;
    std::vector<T> items;
};

// What the player is told of: item `at` of given list `list` was not given
// to its action, since `other` has it first (lost); or it was, and it was
// the last default of `other`, which the file leaves alone and which is left
// with nothing (taken).
template <typename T>
struct BindingNote {
    enum class Kind : uint8_t { lost, taken };
    Kind kind;
    size_t list;
    size_t at;
    Action other;
    // lost, at the last item of a list that kept none: what of its defaults
    // its action went back to (maybe none).
    std::optional<std::vector<T>> back;
};

template <typename T>
struct SettledBindings {
    std::array<std::vector<T>, actionCount> bound;
    std::vector<BindingNote<T>> notes;  // in the file's order
};

// The bindings of every action, from their defaults and the lists the file
// gives, in the file's order. (For keys and pad controls.)
template <typename T>
SettledBindings<T> settleBindings(const std::array<std::vector<T>, actionCount>& defaults,
                                  const std::vector<GivenList<T>>& given);

}  // namespace tarnwick::sdl
