#include "hosts/shared/printable_text.h"

#include <cstdio>

namespace tarnwick {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text and
// the character it encodes, or 0 when the bytes there are not one (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate,
// a value past U+10FFFF).
size_t utf8Sequence(std::string_view text, char32_t& character) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(i) & 0x3F);
    }
    if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return length;
}

// Characters that change how a terminal reads what follows: the C1
// controls (U+009B is the escape sequence's CSI in one character) and the
// marks, embeddings, overrides and isolates that reorder text, which could
// make a name appear as another.
bool steersTheTerminal(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        out += escaped;
    }
}

void append(std::string& out, std::string_view text, bool inQuotes) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        size_t length = 1;
        if (byte < 0x20 || byte == 0x7F) {
            appendEscaped(out, text.substr(0, 1));
        } else if (byte < 0x80) {
            if (byte == '\\' || (inQuotes && byte == '"')) out += '\\';
            out += text.front();
        } else {
            char32_t character = 0;
            length = utf8Sequence(text, character);
            if (length == 0) {
                length = 1;
                appendEscaped(out, text.substr(0, 1));
            } else if (steersTheTerminal(character)) {
                appendEscaped(out, text.substr(0, length));
            } else {
                out += text.substr(0, length);
            }
        }
        text.remove_prefix(length);
    }
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    append(out, text, false);
    return out;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    append(out, text, true);
    out += '"';
    return out;
}

}  // namespace tarnwick
