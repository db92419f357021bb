/*
 * Turns host keys and typed UTF-8 into the program's key texts. Named keys go through a fixed
 * table, Ctrl with a letter is worked out by arithmetic, and typed text is decoded a character at
 * a time and filtered by typedKeyText. The decoder also serves onlyCharacter, which tells a single
 * character from a key's name. Nothing here keeps state between calls.
 */
#include "hosts/shared/key_texts.h"

#include <cstring>

namespace tarnwick {

namespace {

struct Decoded {
    char32_t code;
    int length;  // bytes taken, at least 1
    bool whole;  // false when the sequence was cut off
};

// One UTF-8 character at p, reading no further than end.
Decoded decode(const unsigned char* p, const unsigned char* end) {
    char32_t code;
    int length;
    if (*p < 0x80) {
        code = *p;
        length = 1;
    } else if ((*p & 0xE0) == 0xC0) {
        code = *p & 0x1F;
        length = 2;
    } else if ((*p & 0xF0) == 0xE0) {
        code = *p & 0x0F;
        length = 3;
    } else {
        code = *p & 0x07;
        length = 4;
    }
    int i = 1;
    // Stops at end or at the first byte that is not a continuation, so i counts just the bytes
    // taken and a cut-off sequence doesn't swallow the character after it. For C3 A9, code goes
    // from 3 to (3 << 6) | 0x29, which is 233.
    for (; i < length && p + i < end && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
    return {code, i, i == length};
}

}  // namespace

KeyText namedKeyText(NamedKey key) {
    switch (key) {
    case NamedKey::Enter: return KeyText::character('\r');
    case NamedKey::Escape: return KeyText::character('\x1b');
    case NamedKey::Backspace: return KeyText::character('\b');
    case NamedKey::Tab: return KeyText::character('\t');
    // The PC keyboard's scan codes.
    case NamedKey::F1: return KeyText::scanCode(59);
    case NamedKey::F2: return KeyText::scanCode(60);
    case NamedKey::F3: return KeyText::scanCode(61);
    case NamedKey::F4: return KeyText::scanCode(62);
    case NamedKey::F5: return KeyText::scanCode(63);
    case NamedKey::F6: return KeyText::scanCode(64);
    case NamedKey::F7: return KeyText::scanCode(65);
    case NamedKey::F8: return KeyText::scanCode(66);
    case NamedKey::F9: return KeyText::scanCode(67);
    case NamedKey::F10: return KeyText::scanCode(68);
    case NamedKey::F12: return KeyText::scanCode(134);
    case NamedKey::Home: return KeyText::scanCode(71);
    case NamedKey::Up: return KeyText::scanCode(72);
    case NamedKey::PageUp: return KeyText::scanCode(73);
    case NamedKey::Left: return KeyText::scanCode(75);
    case NamedKey::Right: return KeyText::scanCode(77);
    case NamedKey::End: return KeyText::scanCode(79);
    case NamedKey::Down: return KeyText::scanCode(80);
    case NamedKey::PageDown: return KeyText::scanCode(81);
    case NamedKey::Insert: return KeyText::scanCode(82);
    case NamedKey::Delete: return KeyText::scanCode(83);
    }
    // Reached only by a value outside the enum, since every named key returns above.
    return {};
}

std::optional<KeyText> controlKeyText(char32_t character) {
    // Ctrl+C: 'c' - 'a' + 1 is 3.
    if (character >= 'a' && character <= 'z') return KeyText::character(static_cast<char>(character - 'a' + 1));
    if (character >= 'A' && character <= 'Z') return KeyText::character(static_cast<char>(character - 'A' + 1));
    return std::nullopt;
}

std::optional<KeyText> typedKeyText(char32_t character) {
    // Codes below 32 are refused, so a line break or tab within typed text gives no key; those
    // come through namedKeyText.
    if (character < 32 || character >= 256 || character == 127) return std::nullopt;
    return KeyText::character(static_cast<char>(character));
}

int textKeys(const char* utf8, KeyText* out, int capacity) {
    int count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* end = p + std::strlen(utf8);
    // Text past capacity is dropped. Characters without a code take no room in out, so they don't
    // count towards it.
    while (p < end && count < capacity) {
        const Decoded character = decode(p, end);
        p += character.length;
        if (!character.whole) continue;
        if (const auto key = typedKeyText(character.code)) out[count++] = *key;
    }
    return count;
}

std::optional<char32_t> onlyCharacter(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const Decoded character = decode(p, p + utf8.size());
    // "Shift" decodes to S with length 1 of 5 bytes, so it is refused.
    if (!character.whole || static_cast<size_t>(character.length) != utf8.size()) return std::nullopt;
    return character.code;
}

// The push comes first, so it is tried for every key; the text matters only once the queue has
// refused it.
bool queueTypedKey(KeyQueue& queue, KeyText key) { return queue.push(key) || key.view() != " "; }

}  // namespace tarnwick
