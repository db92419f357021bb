#include "hosts/sdl/window_keys.h"

#include <algorithm>
#include <vector>

#include <toml++/toml.h>

namespace tarnwick::sdl {

namespace {

// A key to set, and its value as TOML writes it.
struct Change {
    const char* key;
    std::string text;
};

std::vector<Change> changesOf(const WindowChanges& changes) {
    std::vector<Change> list;
    if (changes.size) {
        list.push_back({"width", std::to_string(changes.size->first)});
        list.push_back({"height", std::to_string(changes.size->second)});
    }
    if (changes.place) {
        list.push_back({"x", std::to_string(changes.place->first)});
        list.push_back({"y", std::to_string(changes.place->second)});
    }
    if (changes.fullScreen) list.push_back({"fullscreen", *changes.fullScreen ? "true" : "false"});
    if (changes.scale) list.push_back({"scale", '"' + std::string(scaleModeName(*changes.scale)) + '"'});
    return list;
}

// The byte offset of a line and column (from 1, the column counting
// characters, as the TOML parser counts them) in text.
size_t offsetOf(std::string_view text, toml::source_position where) {
    size_t at = 0;
    for (toml::source_index line = 1; line < where.line && at < text.size(); ++at) {
        if (text[at] == '\n') ++line;
    }
    for (toml::source_index column = 1; column < where.column && at < text.size();) {
        ++at;
        if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++column;
    }
    return at;
}

// The offset just past the end of the line holding offset, line end
// included.
size_t lineAfter(std::string_view text, size_t offset) {
    const size_t end = text.find('\n', offset);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// Whether the text at offset is a [window] header: the table was opened
// there, not made by dotted keys or by a [window.NAME] header.
bool isWindowHeader(std::string_view text, size_t offset) {
    std::string_view rest = text.substr(std::min(offset, text.size()));
    const auto skipBlanks = [&] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
    if (rest.empty() || rest[0] != '[' || rest.substr(0, 2) == "[[") return false;
    rest.remove_prefix(1);
    skipBlanks();
    bool named = false;
    for (const std::string_view name : {"window", "\"window\"", "'window'"}) {
        if (rest.substr(0, name.size()) == name) {
            rest.remove_prefix(name.size());
            named = true;
            break;
        }
    }
    skipBlanks();
    return named && !rest.empty() && rest[0] == ']';
}

// Why [window] cannot take keys where they stand, or empty when it can.
std::string unsafeLayout(const toml::node& node, std::string_view text) {
    const toml::table* window = node.as_table();
    if (!window) return "has window set to something other than a table";
    if (window->is_inline()) return "has [window] written as an inline table, window = { ... }";
    for (const auto& [key, value] : *window) {
        if (value.is_table() || value.is_array_of_tables()) {
            return "has a table inside [window] (window." + std::string(key.str()) +
                   "), after which no key can be added to [window] itself";
        }
    }
    if (!isWindowHeader(text, offsetOf(text, window->source().begin))) {
        return "has [window]'s keys written as dotted keys (window.width = ...), not under a [window] header";
    }
    return {};
}

struct Edit {
    size_t from;
    size_t to;
    std::string text;
};

// Sets the change's key in table as the file will read it.
void setIn(toml::table& table, const Change& change) {
    toml::table parsed = toml::parse(std::string(change.key) + " = " + change.text);
    table.insert_or_assign(change.key, std::move(*parsed.get(change.key)));
}

}  // namespace

std::optional<std::string> withWindowChanges(std::string_view text, const WindowChanges& changes, std::string& why) {
    toml::table file;
    try {
        file = toml::parse(text);
    } catch (const toml::parse_error& error) {
        why = "is not TOML (" + std::string(error.description()) + ")";
        return std::nullopt;
    }
    // Added lines end as the file's lines do.
    const size_t firstEnd = text.find('\n');
    const std::string eol =
        firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    const toml::node* node = file.get("window");
    if (node) {
        why = unsafeLayout(*node, text);
        if (!why.empty()) return std::nullopt;
    }
    const toml::table* window = node ? node->as_table() : nullptr;

    toml::table expected = file;
    std::vector<Edit> edits;
    std::string added;
    for (const Change& change : changesOf(changes)) {
        const toml::node* value = window ? window->get(change.key) : nullptr;
        const bool topScale = !value && std::string_view(change.key) == "scale" && file.get("scale");
        if (topScale) value = file.get("scale");
        if (value) {
            edits.push_back({offsetOf(text, value->source().begin), offsetOf(text, value->source().end), change.text});
        } else {
            added += change.key + std::string(" = ") + change.text + eol;
        }
        if (!topScale && !expected.get("window")) expected.insert("window", toml::table{});
        setIn(topScale ? expected : *expected["window"].as_table(), change);
    }
    std::string result(text);
    if (!added.empty() && !window) {
        if (!result.empty() && result.back() != '\n') result += eol;
        result += (result.empty() ? "" : eol) + "[window]" + eol + added;
        added.clear();
    }
    if (!added.empty()) {
        size_t insertAt = lineAfter(text, offsetOf(text, window->source().begin));
        for (const auto& [key, value] : *window)
            insertAt = std::max(insertAt, lineAfter(text, offsetOf(text, value.source().end)));
        if (insertAt > 0 && text[insertAt - 1] != '\n') added.insert(0, eol);
        edits.push_back({insertAt, insertAt, added});
    }
    // From the last to the first, so each offset still holds.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from > b.from; });
    for (const Edit& edit : edits) result.replace(edit.from, edit.to - edit.from, edit.text);

    // The new text must read as the old settings with the changes made,
    // and nothing else; anything this edit did not foresee is caught here.
    toml::table readBack;
    try {
        readBack = toml::parse(result);
    } catch (const toml::parse_error&) {
        why = "would not be TOML with the window's keys in it";
        return std::nullopt;
    }
    if (readBack != expected) {
        why = "would not read back as the same settings with the window's keys changed";
        return std::nullopt;
    }
    return result;
}

}  // namespace tarnwick::sdl
