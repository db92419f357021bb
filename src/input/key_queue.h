#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarnwick {

// The text of one typed key: one character for a key with a character code,
// or code 0 followed by the scan code for a key without one (cursor and
// function keys). Length 0 is the empty text: no key waiting.
struct KeyText {
    uint8_t length = 0;
    std::array<char, 2> chars{};

    static KeyText character(char c) { return KeyText{1, {c, 0}}; }
    static KeyText scanCode(uint8_t code) { return KeyText{2, {0, static_cast<char>(code)}}; }

    std::string_view view() const { return {chars.data(), length}; }
    bool empty() const { return length == 0; }
    bool operator==(const KeyText& other) const { return view() == other.view(); }
};

// The machine's first-in, first-out queue of typed keys. Fixed capacity: a
// key typed while it is full is dropped, as a full keyboard buffer does.
class KeyQueue {
public:
    static constexpr int capacity = 64;

    bool push(KeyText key);
    // The oldest key, removed; the empty text when none waits.
    KeyText pop();
    int size() const { return size_; }

private:
    std::array<KeyText, capacity> keys_{};
    int head_ = 0;
    int size_ = 0;
};

}  // namespace tarnwick
