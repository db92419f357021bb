/*
 * Turns browser key events into typed keys and a held stick. A key press is looked up in the
 * bindings, sets the stick keys it is bound to, and then puts its text into a queue of its own,
 * which moveTyped later empties into the program's queue. Either queue can refuse a key, and both
 * cases set the same spaceLost_ flag, which stays set from then on.
 */
#include "hosts/web/browser_keyboard.h"

#include <utility>

#include "hosts/shared/key_texts.h"

namespace tarnwick::web {

namespace {

struct DomNamedKey {
    std::string_view key;
    NamedKey named;
};

// clang-format off
constexpr DomNamedKey namedKeys[] = {
    {"Enter", NamedKey::Enter},     {"Escape", NamedKey::Escape},
    {"Backspace", NamedKey::Backspace}, {"Tab", NamedKey::Tab},
    {"F1", NamedKey::F1},   {"F2", NamedKey::F2},   {"F3", NamedKey::F3},   {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},   {"F6", NamedKey::F6},   {"F7", NamedKey::F7},   {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},   {"F10", NamedKey::F10}, {"F12", NamedKey::F12},
    {"Home", NamedKey::Home},           {"ArrowUp", NamedKey::Up},
    {"PageUp", NamedKey::PageUp},       {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},    {"End", NamedKey::End},
    {"ArrowDown", NamedKey::Down},      {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},       {"Delete", NamedKey::Delete},
};
// clang-format on

}  // namespace

std::optional<KeyText> domKeyText(const DomKeyEvent& event) {
    // Must come before the table, which would otherwise give Enter's text whatever modifiers are
    // held.
    if (event.key == "Enter" && event.alt) return std::nullopt;
    for (const DomNamedKey& entry : namedKeys) {
        if (entry.key == event.key) return namedKeyText(entry.named);
    }
    const std::optional<char32_t> character = onlyCharacter(event.key);
    if (!character || event.meta) return std::nullopt;
    // Ctrl with Alt is AltGr on many keyboards, which types characters.
    if (event.ctrl && !event.alt) return controlKeyText(*character);
    return typedKeyText(*character);
}

bool keepsBrowserAction(const DomKeyEvent& event) {
    // The digit tells "F5" and "F12" from the typed letter "F", which is one character long.
    const bool functionKey = event.key.size() >= 2 && event.key[0] == 'F' && event.key[1] >= '1' && event.key[1] <= '9';
    return functionKey || event.ctrl || event.alt || event.meta;
}

namespace {

constexpr KeyActions endAction = actionBit(Action::end);

bool isShortcut(const DomKeyEvent& event) { return event.ctrl || event.alt || event.meta; }

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings bindings;
    for (const ActionEntry& entry : actionTable) {
        if (!entry.pageKey.empty()) bindings.bind(entry.pageKey, entry.action);
    }
    return bindings;
}

// Splits at the first space of each line; a line without one, or with nothing after it, is
// skipped. The last line needs no line feed.
KeyBindings KeyBindings::fromText(std::string_view text) {
    KeyBindings bindings;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t space = line.find(' ');
        if (space == std::string_view::npos || space + 1 == line.size()) continue;
        if (const std::optional<Action> action = actionNamed(line.substr(0, space))) {
            bindings.bind(line.substr(space + 1), *action);
        }
    }
    return bindings;
}

void KeyBindings::bind(std::string_view code, Action action) {
    // Keeps one entry with one action per code, so a second binding of the same code is dropped.
    if (actionsOfCode(code) == 0) codes_.emplace_back(std::string(code), actionBit(action));
}

KeyActions KeyBindings::actionsOfCode(std::string_view code) const {
    for (const auto& [bound, actions] : codes_) {
        if (bound == code) return actions;
    }
    return 0;
}

KeyActions KeyBindings::actionsOf(const DomKeyEvent& event) const {
    // The place goes first. On a French keyboard the key that types "a" has the code "KeyQ"; if
    // that is unbound, the letter leads to "KeyA" and its actions.
    if (const KeyActions actions = actionsOfCode(event.code)) return actions;
    if (event.key.size() != 1) return 0;
    char letter = event.key[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return actionsOfCode(std::string{"Key"} + letter);
}

void BrowserKeyboard::hold(KeyActions actions, bool down) {
    // The six lowest action bits, those of stickActions, are taken as StickKey values, so both
    // enumerations must keep the same order for them.
    for (int key = 0; key < 6; ++key) {
        if (actions & (1u << key)) stick_.set(static_cast<StickKey>(key), down);
    }
}

bool BrowserKeyboard::keyDown(const DomKeyEvent& event) {
    KeyActions actions = bindings_.actionsOf(event);
    // With Ctrl, Alt or Meta held, the key's page and end actions are dropped, so a browser
    // shortcut does not end the flight. Its stick actions remain.
    if (isShortcut(event)) actions &= static_cast<KeyActions>(~(pageActions | endAction));
    if (actions & pageActions) return false;
    // Comes before the Tab test, so a Tab bound to the stick still moves it.
    hold(actions, true);
    if (event.key == "Tab") return true;
    // A bound function key loses its browser action, but keeps it with a modifier: with F5 bound,
    // F5 alone gives false and Ctrl+F5 true.
    const bool kept = keepsBrowserAction(event) && (actions == 0 || isShortcut(event));
    // A held stick key types once, so its auto-repeat does not fill the queue; other keys go on
    // typing as they repeat.
    if (event.repeat && (actions & stickActions)) return kept;
    std::optional<KeyText> text = (actions & endAction) ? KeyText::character(' ') : domKeyText(event);
    // The end key's own SPACE is left alone; any other SPACE becomes Enter here, before it reaches
    // the queue.
    if (text && text->view() == " " && !(actions & endAction)) text = namedKeyText(NamedKey::Enter);
    if (text && !queueTypedKey(typed_, *text)) spaceLost_ = true;
    return kept;
}

bool BrowserKeyboard::keyUp(const DomKeyEvent& event) {
    const KeyActions actions = bindings_.actionsOf(event);
    // Releases by the unfiltered actions, so a modifier held at the release does not leave the
    // stick key down.
    hold(actions, false);
    if (event.key == "Tab") return true;
    return keepsBrowserAction(event) && (actions == 0 || isShortcut(event));
}

void BrowserKeyboard::focusLost() { stick_.releaseAll(); }

void BrowserKeyboard::rebind(KeyBindings bindings) {
    stick_.releaseAll();
    bindings_ = std::move(bindings);
}

void BrowserKeyboard::moveTyped(KeyQueue& queue) {
    while (typed_.size() > 0) {
        // The key is popped before it is offered, so typed_ ends up empty even when the program's
        // queue is full, and refused keys are not tried again.
        if (!queueTypedKey(queue, typed_.pop())) spaceLost_ = true;
    }
}

}  // namespace tarnwick::web
