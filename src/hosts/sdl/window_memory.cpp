#include "hosts/sdl/window_memory.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include <toml++/toml.h>

#include "hosts/native/atomic_file.h"
#include "hosts/sdl/settings_path.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

struct Entry {
    const char* key;
    std::string value;
};

// The keys to set: all of them, or those of what changed since before.
std::vector<Entry> entriesOf(const WindowPlacement& placement, const WindowPlacement* before) {
    std::vector<Entry> entries;
    if (!before || before->width != placement.width || before->height != placement.height) {
        entries.push_back({"width", std::to_string(placement.width)});
        entries.push_back({"height", std::to_string(placement.height)});
    }
    if (!before || before->x != placement.x || before->y != placement.y) {
        entries.push_back({"x", std::to_string(placement.x)});
        entries.push_back({"y", std::to_string(placement.y)});
    }
    if (!before || before->fullScreen != placement.fullScreen) {
        entries.push_back({"fullscreen", placement.fullScreen ? "true" : "false"});
    }
    return entries;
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

struct Edit {
    size_t from;
    size_t to;
    std::string text;
};

}  // namespace

std::optional<std::string> withWindowPlacement(std::string_view text, const WindowPlacement& placement,
                                               const WindowPlacement* before) {
    toml::table file;
    try {
        file = toml::parse(text);
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
    const std::vector<Entry> entries = entriesOf(placement, before);
    std::string result(text);
    const toml::node* node = file.get("window");
    if (!node) {
        if (!result.empty() && result.back() != '\n') result += '\n';
        result += result.empty() ? "[window]\n" : "\n[window]\n";
        for (const Entry& entry : entries) result += std::string(entry.key) + " = " + entry.value + '\n';
        return result;
    }
    const toml::table* window = node->as_table();
    if (!window || window->is_inline()) return std::nullopt;

    // Keys written as window.width at the top keep that form; keys under a
    // [window] header are plain.
    size_t insertAt = std::string_view::npos;
    bool dotted = false;
    std::vector<Edit> edits;
    std::string added;
    for (const auto& [key, value] : *window) {
        const size_t keyAt = offsetOf(text, key.source().begin);
        const size_t lineStart = text.rfind('\n', keyAt == 0 ? 0 : keyAt - 1);
        const size_t start = text.find_first_not_of(" \t", lineStart == std::string_view::npos ? 0 : lineStart + 1);
        if (start != std::string_view::npos && text.substr(start, 7) == "window.") dotted = true;
        const size_t after = lineAfter(text, offsetOf(text, value.source().end));
        insertAt = insertAt == std::string_view::npos ? after : std::max(insertAt, after);
    }
    for (const Entry& entry : entries) {
        if (const toml::node* value = window->get(entry.key)) {
            edits.push_back({offsetOf(text, value->source().begin), offsetOf(text, value->source().end), entry.value});
        } else {
            added += (dotted ? "window." : "") + std::string(entry.key) + " = " + entry.value + '\n';
        }
    }
    if (!added.empty()) {
        if (insertAt == std::string_view::npos) {
            // No key yet: under the header, where the table was opened.
            if (!window->source().begin) return std::nullopt;
            insertAt = lineAfter(text, offsetOf(text, window->source().begin));
        }
        if (insertAt > 0 && text[insertAt - 1] != '\n') added.insert(0, "\n");
        edits.push_back({insertAt, insertAt, added});
    }
    // From the last to the first, so each offset still holds.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from > b.from; });
    for (const Edit& edit : edits) result.replace(edit.from, edit.to - edit.from, edit.text);
    return result;
}

bool rememberWindow(const std::string& path, const WindowPlacement& before, const WindowPlacement& placement,
                    std::ostream& errors) {
    // What is there is kept around the window's keys: only a regular file
    // is read (the settings were read from it at the start).
    std::string text;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errors << "tarnwick: " << printable(path) << ": the window's size and place are not kept: not a regular file\n";
        return false;
    }
    if (std::ifstream in(path, std::ios::binary); in) {
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    const std::optional<std::string> placed = withWindowPlacement(text, placement, &before);
    if (!placed) {
        errors << "tarnwick: " << printable(path) << ": the window's size and place are not kept: its [window] "
               << "cannot take them\n";
        return false;
    }
    AtomicFile file;
    std::string why;
    if (makeSettingsFolders(path, why) && file.open(path, why)) {
        // A failed write is told by the commit, with its reason.
        file.write(placed->data(), placed->size());
        if (file.commit(AtomicFile::Placement::Replace, why)) return true;
    }
    errors << "tarnwick: the window's size and place are not kept: " << why << '\n';
    return false;
}

}  // namespace tarnwick::sdl
