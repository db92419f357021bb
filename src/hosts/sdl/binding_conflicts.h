#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

// given in the file's order.
template <typename T>
SettledBindings<T> settleBindings(const std::array<std::vector<T>, actionCount>& defaults,
                                  const std::vector<GivenList<T>>& given) {
    SettledBindings<T> settled;
    auto& bound = settled.bound;
    const auto holder = [&](const T& item) -> std::optional<Action> {
        for (const Action action : allActions) {
            const auto& list = bound[static_cast<int>(action)];
            if (std::find(list.begin(), list.end(), item) != list.end()) return action;
        }
        return std::nullopt;
    };
    std::array<bool, actionCount> explicitly{};
    std::array<std::optional<size_t>, actionCount> lastLost{};  // a note's index
    struct Claim {
        T item;
        size_t list, at;
    };
    std::vector<Claim> claims;
    for (size_t l = 0; l < given.size(); ++l) {
        const int action = static_cast<int>(given[l].action);
        for (size_t at = 0; at < given[l].items.size(); ++at) {
            const T& item = given[l].items[at];
            if (const std::optional<Action> first = holder(item)) {
                lastLost[action] = settled.notes.size();
                settled.notes.push_back({BindingNote<T>::Kind::lost, l, at, *first, std::nullopt});
            } else {
                bound[action].push_back(item);
                claims.push_back({item, l, at});
            }
        }
        // An empty list is the player's: the action is to have nothing.
        explicitly[action] = given[l].items.empty() || !bound[action].empty();
    }
    // Defaults never share an item, so none is handed to two actions here.
    for (const Action action : allActions) {
        const int a = static_cast<int>(action);
        if (explicitly[a]) continue;
        std::vector<T> kept;
        std::optional<size_t> takenBy;  // the last claim of one of its defaults
        for (const T& item : defaults[a]) {
            const auto claim =
                std::find_if(claims.begin(), claims.end(), [&](const Claim& c) { return c.item == item; });
            if (claim == claims.end()) {
                kept.push_back(item);
            } else {
                takenBy = std::max(takenBy.value_or(0), static_cast<size_t>(claim - claims.begin()));
            }
        }
        bound[a] = kept;
        if (lastLost[a]) {
            settled.notes[*lastLost[a]].back = kept;
        } else if (kept.empty() && takenBy) {
            const Claim& claim = claims[*takenBy];
            settled.notes.push_back({BindingNote<T>::Kind::taken, claim.list, claim.at, action, std::nullopt});
        }
    }
    std::stable_sort(settled.notes.begin(), settled.notes.end(), [](const BindingNote<T>& a, const BindingNote<T>& b) {
        return a.list != b.list ? a.list < b.list : a.at < b.at;
    });
    return settled;
}

}  // namespace tarnwick::sdl
