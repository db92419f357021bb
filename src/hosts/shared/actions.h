#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// What a key (and on the desktop a pad control) can be bound to. The first
// six are the keyboard stick's keys, in StickKey's order.
enum class Action : uint8_t { left, right, forward, back, climb, descend, end, fullScreen, screenshot, scale };
constexpr int actionCount = 10;

// One action as both live hosts know it. The page's copy of this table
// (actions.js) is written from it when the page is built.
struct ActionEntry {
    Action action;
    std::string_view name;        // in the settings, both the file's and the page's
    std::string_view label;       // in the page's Settings
    std::string_view desktopKey;  // its key until the player binds others: SDL's name of the place
    std::string_view pageKey;     // the same in the page, the DOM's code; none for the browser's F11 and F12
    bool aroundFlight;            // done by the window or the page, never typed to the program
};

constexpr std::array<ActionEntry, actionCount> actionTable = {{
    {Action::left, "left", "Stick left", "Left", "ArrowLeft", false},
    {Action::right, "right", "Stick right", "Right", "ArrowRight", false},
    {Action::forward, "forward", "Stick forward", "Up", "ArrowUp", false},
    {Action::back, "back", "Stick back", "Down", "ArrowDown", false},
    {Action::climb, "climb", "Climb", "A", "KeyA", false},
    {Action::descend, "descend", "Descend", "C", "KeyC", false},
    {Action::end, "end", "End the flight", "Space", "Space", false},
    {Action::fullScreen, "fullscreen", "Full screen", "F11", "", true},
    {Action::screenshot, "screenshot", "Screenshot", "F12", "", true},
    {Action::scale, "scale", "Next scaling mode", "F10", "F10", true},
}};
static_assert(
    [] {
        for (int i = 0; i < actionCount; ++i) {
            if (static_cast<int>(actionTable[i].action) != i) return false;
        }
        return true;
    }(),
    "the table is indexed by action");

constexpr std::array<Action, actionCount> allActions = [] {
    std::array<Action, actionCount> actions{};
    for (int i = 0; i < actionCount; ++i) actions[i] = actionTable[i].action;
    return actions;
}();

constexpr const ActionEntry& actionEntry(Action action) { return actionTable[static_cast<int>(action)]; }
constexpr std::string_view actionName(Action action) { return actionEntry(action).name; }
std::optional<Action> actionNamed(std::string_view name);

}  // namespace tarnwick
