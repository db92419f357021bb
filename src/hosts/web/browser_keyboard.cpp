#include "hosts/web/browser_keyboard.h"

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

bool isLetter(const DomKeyEvent& event, char lower) {
    return event.key.size() == 1 && (event.key[0] == lower || event.key[0] == lower - 'a' + 'A');
}

}  // namespace

std::optional<KeyText> domKeyText(const DomKeyEvent& event) {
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
    const bool functionKey = event.key.size() >= 2 && event.key[0] == 'F' && event.key[1] >= '1' && event.key[1] <= '9';
    return functionKey || event.ctrl || event.alt || event.meta;
}

void BrowserKeyboard::hold(const DomKeyEvent& event, bool down) {
    if (event.code == "ArrowLeft") stick_.set(StickKey::left, down);
    if (event.code == "ArrowRight") stick_.set(StickKey::right, down);
    if (event.code == "ArrowUp") stick_.set(StickKey::forward, down);
    if (event.code == "ArrowDown") stick_.set(StickKey::back, down);
    // Climb and descend by where A and C sit on a US keyboard, or by the
    // letter typed, whatever the layout.
    if (event.code == "KeyA" || isLetter(event, 'a')) stick_.set(StickKey::climb, down);
    if (event.code == "KeyC" || isLetter(event, 'c')) stick_.set(StickKey::descend, down);
}

bool BrowserKeyboard::keyDown(const DomKeyEvent& event) {
    hold(event, true);
    const bool stickKey = event.code.rfind("Arrow", 0) == 0 || event.code == "KeyA" || event.code == "KeyC" ||
                          isLetter(event, 'a') || isLetter(event, 'c');
    if (event.repeat && stickKey) return keepsBrowserAction(event);
    if (const std::optional<KeyText> text = domKeyText(event)) {
        if (!queueTypedKey(typed_, *text)) spaceLost_ = true;
    }
    return keepsBrowserAction(event);
}

void BrowserKeyboard::keyUp(const DomKeyEvent& event) { hold(event, false); }

void BrowserKeyboard::focusLost() { stick_.releaseAll(); }

void BrowserKeyboard::moveTyped(KeyQueue& queue) {
    while (typed_.size() > 0) {
        if (!queueTypedKey(queue, typed_.pop())) spaceLost_ = true;
    }
}

}  // namespace tarnwick::web
