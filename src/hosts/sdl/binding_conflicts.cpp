/*
 * Settles which action each key or pad control serves, in two passes over the same lists. The
 * first hands out the file's items, first come first served, and records each one granted as a
 * claim; the second fills the actions left without a list of their own from their defaults, minus
 * whatever was claimed. Notes for the player gather on the way and are put in file order last.
 */
#include "hosts/sdl/binding_conflicts.h"

#include <algorithm>

#include "hosts/sdl/bindings.h"

namespace tarnwick::sdl {

template <typename T>
SettledBindings<T> settleBindings(const std::array<std::vector<T>, actionCount>& defaults,
                                  const std::vector<GivenList<T>>& given) {
    SettledBindings<T> settled;
    auto& bound = settled.bound;
    // Sees only what the file has granted so far, since no default enters bound before the second
    // pass; a default therefore can't beat an item the file names.
    const auto holder = [&](const T& item) -> std::optional<Action> {
        for (const Action action : allActions) {
            const auto& list = bound[static_cast<int>(action)];
            if (std::find(list.begin(), list.end(), item) != list.end()) return action;
        }
        return std::nullopt;
    };
    std::array<bool, actionCount> keepsItsList{};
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
        // An empty list is the player's way to give an action nothing.
        keepsItsList[action] = given[l].items.empty() || !bound[action].empty();
    }
    // Defaults never share an item, so none is handed to two actions here.
    for (const Action action : allActions) {
        const int a = static_cast<int>(action);
        if (keepsItsList[a]) continue;
        std::vector<T> kept;
        std::optional<size_t> takenBy;  // the last claim of one of its defaults
        for (const T& item : defaults[a]) {
            const auto claim =
                std::find_if(claims.begin(), claims.end(), [&](const Claim& c) { return c.item == item; });
            if (claim == claims.end()) {
                kept.push_back(item);
            } else {
                // Claims stand in file order, so the greatest index is the latest: defaults
                // claimed at 1 and 4 give 4.
                takenBy = std::max(takenBy.value_or(0), static_cast<size_t>(claim - claims.begin()));
            }
        }
        bound[a] = kept;
        // An action that lost its whole list reports what it went back to, even if that is
        // nothing, and gets no taken note besides.
        if (lastLost[a]) {
            settled.notes[*lastLost[a]].back = kept;
        } else if (kept.empty() && takenBy) {
            const Claim& claim = claims[*takenBy];
            settled.notes.push_back({BindingNote<T>::Kind::taken, claim.list, claim.at, action, std::nullopt});
        }
    }
    // Taken notes were appended after the lost ones, in action order. Sorting any earlier would
    // break lastLost, which holds positions in the unsorted vector.
    std::stable_sort(settled.notes.begin(), settled.notes.end(), [](const BindingNote<T>& a, const BindingNote<T>& b) {
        return a.list != b.list ? a.list < b.list : a.at < b.at;
    });
    return settled;
}

// The template's body is not in the header, so callers elsewhere can link only against the
// instances made here.
template SettledBindings<SDL_Scancode> settleBindings(const Bindings::Keys&,
                                                      const std::vector<GivenList<SDL_Scancode>>&);
template SettledBindings<PadControl> settleBindings(const Bindings::Pad&, const std::vector<GivenList<PadControl>>&);

}  // namespace tarnwick::sdl
