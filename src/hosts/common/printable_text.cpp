/*
 * Both entry points share one escaping loop, so they differ only in the treatment of double
 * quotes.
 */
#include "hosts/common/printable_text.h"

#include <cstdio>

namespace tarnwick {

namespace {

void append(std::string& out, std::string_view text, bool inQuotes) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 survives; as a signed char they would be
        // negative and count as control codes.
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else if (c == '\\' || (inQuotes && c == '"')) {
            // Doubled, so a typed \x0A stays distinct from an escaped newline.
            out += '\\';
            out += c;
        } else {
            out += c;
        }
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
