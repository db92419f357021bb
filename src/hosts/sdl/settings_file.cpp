/*
 * Reads the player's TOML settings into a DesktopSettings, keeping the default of whatever is
 * absent or refused and writing a warning for what it refuses. readSettingsFile gets the bytes
 * through readSettingsBytes and hands them to readSettingsText, which parses them and lets a
 * SettingsReader check each key. Text that is not TOML leaves every setting at its default, while
 * a bad value in good TOML costs little more than that setting. Key and pad bindings are gathered
 * for a whole table before they are settled, since one action's list can affect another's. The
 * small functions at the end turn scale modes and numbers into the file's spelling and back.
 */
#include "hosts/sdl/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "hosts/sdl/binding_conflicts.h"
#include "hosts/native/small_file.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

// True only when the whole text was read. A missing file is told in problem only if the caller
// asked for MissingFile::Warn; readSettingsFile takes an empty problem to mean there is nothing to
// tell.
bool readSettingsBytes(const std::string& path, MissingFile missing, std::string& text, std::string& problem) {
    switch (readSmallFile(path, text, problem)) {
    case SmallFileRead::Read: return true;
    case SmallFileRead::Missing:
        if (missing == MissingFile::Warn) problem = std::string("cannot be read (") + std::strerror(ENOENT) + ")";
        return false;
    case SmallFileRead::Refused: return false;
    }
    // Keeps control from running off the end for a value that is none of the three cases.
    return false;
}

namespace {

// A value as the file wrote it, for a warning.
std::string found(const toml::node& node) {
    // Tables and lists are named by kind only, as their contents could run over many lines in what
    // must be a one-line warning.
    if (node.is_table()) return "a table";
    if (node.is_array()) return "a list";
    if (const auto* text = node.as_string()) return quoted(text->get());
    // As the file most likely wrote it: 0.95, not 0.94999999999999996.
    if (const auto* number = node.as_floating_point()) return tomlFloat(number->get());
    // What is left here is an integer, a boolean, a date or a time. visit hands the lambda the
    // value in its real type, so one stream insertion serves them all.
    std::ostringstream written;
    node.visit([&](const auto& value) { written << value; });
    return printable(written.str());
}

// A key of the file and whether it was there at all, for settings that
// only count in pairs.
struct Seen {
    // Set once the key is met, even if its value was refused. That is how readWindow tells a side
    // that is missing from one that is bad and has been warned about.
    bool present = false;
    std::optional<int> value;
    toml::source_region where;
};

// Checks each setting of a parsed file, and keeps the warnings until the
// end so that they come out in the order of the file's lines.
class SettingsReader {
public:
    // Both arguments are kept by reference and used again in the destructor, so they must outlive
    // the reader.
    SettingsReader(const std::string& path, std::ostream& warnings) : path_(path), warnings_(warnings) {}
    // The sort is stable, so two warnings about one line keep the order in which they were found.
    // Nothing is printed before this point: the reader has to be destroyed for its warnings to
    // come out.
    ~SettingsReader() {
        std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, text] : found_) {
            warnings_ << "tarnwick: " << printable(path_) << ':' << line << ": " << text << '\n';
        }
    }
    // A copy would print the same warnings a second time from its own destructor.
    SettingsReader(const SettingsReader&) = delete;
    SettingsReader& operator=(const SettingsReader&) = delete;

    // The helpers that check a value warn for themselves and return nothing when they refuse it,
    // so a setting is assigned only from a good value and otherwise stays as it came in.
    void read(const toml::table& file, DesktopSettings& settings) {
        for (const auto& [key, node] : file) {
            const std::string_view name = key.str();
            if (name == "fps") {
                if (const auto value = number("fps", node, 0, maxFramesPerSecond)) settings.framesPerSecond = *value;
            } else if (name == "screenshots") {
                if (const auto value = folder("screenshots", node)) settings.screenshotDir = *value;
            } else if (name == "scale") {
                // Noted before the value is checked, so the warning about two scales comes even
                // when this one is refused.
                topScale_ = key.source();
                if (const auto value = scale("scale", node)) settings.scale = *value;
            } else if (name == "window") {
                readWindow(node, settings);
            } else if (name == "keys") {
                readKeys(node, settings.bindings);
            } else if (name == "pad") {
                readPad(node, settings.bindings);
            } else {
                warn(key.source(), "unknown key " + quoted(name));
            }
        }
        // The window's own scale, where window memory keeps it, wins over
        // the one at the top that older files have.
        if (windowScale_) {
            // Done after the loop so that the result does not hang on which key is met first. A
            // refused window.scale leaves windowScale_ empty, and the scale at the top then
            // stands.
            settings.scale = *windowScale_;
            if (topScale_) warn(*topScale_, "scale is set in [window] too, which is the one taken");
        }
    }

private:
    // One action's list as the file gave it, and where: its key and each item.
    template <typename T>
    struct Given {
        // items runs parallel to list.items: items[i] is where list.items[i] was written. settle
        // uses one index for both, so they must grow together.
        GivenList<T> list;
        toml::source_region key;
        std::vector<toml::source_region> items;
    };

    // What a table of bindings is read with.
    template <typename T>
    struct BindingKind {
        // The keys and pad tables differ only in this data, which lets readBinding, settle and
        // noteText be written once for both.
        std::string_view table;                                 // "keys" or "pad"
        std::string_view example;                               // a list, as the file would give it
        std::string_view unknown;                               // what a name that is none is told
        std::string_view item;                                  // one of them, for "no key"
        std::optional<T> (*named)(std::string_view);            // a name's item
        std::string (*name)(T);                                 // an item's name
        std::array<std::vector<T>, actionCount> (*defaults)();  // each action's, as the program comes
    };

    // The name member of BindingKind is a plain function pointer that must return std::string
    // exactly; going through this function gives it that type.
    static std::string nameOfControl(PadControl control) { return padControlName(control); }

    // The values go to BindingKind's members by position. Several of them share a type, so two
    // swapped texts would still compile and give wrong warnings.
    static constexpr BindingKind<SDL_Scancode> keyKind{
        "keys",
        "[\"A\"]",
        "is not a key's name (SDL's names of the keys' places: \"A\", \"Left\", \"Space\", \"F11\", \"Keypad 8\", ...)",
        "key",
        keyNamed,
        keyName,
        Bindings::defaultKeys};
    static constexpr BindingKind<PadControl> padKind{
        "pad",
        "[\"a\"]",
        "is not a pad control (a button, as \"a\" or \"dpleft\", or an axis with the way it is pushed, as \"-leftx\" "
        "or \"+righttrigger\")",
        "control",
        padControlNamed,
        nameOfControl,
        Bindings::defaultPad};

    // Null after a warning when the node is no table; the callers then return and leave the
    // bindings as they were.
    const toml::table* bindingTable(const toml::node& node, std::string_view name) {
        const toml::table* table = node.as_table();
        if (!table) {
            warn(node.source(), std::string(name) + " must be a table ([" + std::string(name) +
                                    "] and its bindings under it), found " + found(node));
        }
        return table;
    }

    // All lists are read before any is settled, because a conflict can only be judged with every
    // list at hand. The result replaces the whole set of key bindings.
    void readKeys(const toml::node& node, Bindings& bindings) {
        const toml::table* table = bindingTable(node, "keys");
        if (!table) return;
        std::vector<Given<SDL_Scancode>> given;
        for (const auto& [key, value] : *table) readBinding(keyKind, key, value, given);
        bindings.keys = settle(keyKind, given);
    }

    void readPad(const toml::node& node, Bindings& bindings) {
        const toml::table* table = bindingTable(node, "pad");
        if (!table) return;
        std::vector<Given<PadControl>> given;
        for (const auto& [key, value] : *table) {
            // dead_zone sits among the actions but is none, so it is picked out before readBinding
            // would call it an unknown action.
            if (key.str() == "dead_zone") {
                readDeadZone(value, bindings.deadZone);
            } else {
                readBinding(padKind, key, value, given);
            }
        }
        bindings.pad = settle(padKind, given);
    }

    void readDeadZone(const toml::node& node, double& deadZone) {
        std::optional<double> value;
        if (const auto* number = node.as_floating_point()) value = number->get();
        // TOML keeps integers and floats apart, so a dead zone written as 0 rather than 0.0
        // arrives here.
        if (const auto* number = node.as_integer()) value = static_cast<double>(number->get());
        // A nan fails both comparisons and so ends in the warning, as does an infinity.
        if (value && *value >= 0.0 && *value <= maxDeadZone) {
            deadZone = *value;
            return;
        }
        warn(node.source(),
             "pad.dead_zone must be 0.0 to " + maxDeadZoneText() + " of the stick's travel, found " + found(node));
    }

    static std::string bindingName(std::string_view table, Action action) {
        return std::string(table) + "." + std::string(actionName(action));
    }

    // One action's list; a list that is not all names of keys or controls
    // is not taken, and the action is left as the file had not named it.
    template <typename T>
    void readBinding(const BindingKind<T>& kind, const toml::key& key, const toml::node& value,
                     std::vector<Given<T>>& given) {
        const std::optional<Action> action = actionNamed(key.str());
        if (!action) {
            std::string actions;
            for (const Action known : allActions) {
                // The separator goes before each name but the first, which is the one that finds
                // the string still empty.
                actions += (actions.empty() ? "" : ", ") + std::string(actionName(known));
            }
            warn(key.source(), "unknown action " + quoted(std::string(kind.table) + "." + std::string(key.str())) +
                                   " (the actions are " + actions + ")");
            return;
        }
        const std::string name = bindingName(kind.table, *action);
        const toml::array* list = value.as_array();
        const std::string shape =
            name + " must be a list of names in quotes, as " + std::string(kind.example) + ", found ";
        if (!list) {
            warn(value.source(), shape + found(value));
            return;
        }
        // Filled as the items pass, but handed on only if all of them do.
        Given<T> here{{*action, {}}, key.source(), {}};
        // A bad item clears this without ending the loop, so every bad item in the list gets its
        // own warning in one run.
        bool good = true;
        for (const toml::node& element : *list) {
            const auto* text = element.as_string();
            if (!text) {
                warn(element.source(), shape + found(element));
                good = false;
                continue;
            }
            const std::optional<T> item = kind.named(text->get());
            if (!item) {
                warn(element.source(), name + ": " + quoted(text->get()) + " " + std::string(kind.unknown));
                good = false;
                continue;
            }
            std::vector<T>& items = here.list.items;
            // A repeated item is dropped without a warning: ["A", "A"] binds one key. Its position
            // is skipped too, which keeps the two lists parallel.
            if (std::find(items.begin(), items.end(), *item) != items.end()) continue;
            items.push_back(*item);
            here.items.push_back(element.source());
        }
        // An empty list is good as well and goes on with no items, which is not the same as
        // leaving the action out of the file.
        if (good) given.push_back(std::move(here));
    }

    // The bindings of a table by binding_conflicts.h's rule, which is told
    // the lists in the order of the file. (A table's keys come in the order
    // of their names.)
    template <typename T>
    std::array<std::vector<T>, actionCount> settle(const BindingKind<T>& kind, std::vector<Given<T>>& given) {
        std::sort(given.begin(), given.end(), [](const Given<T>& a, const Given<T>& b) {
            const auto at = [](const Given<T>& g) { return std::pair(g.key.begin.line, g.key.begin.column); };
            return at(a) < at(b);
        });
        std::vector<GivenList<T>> lists;
        lists.reserve(given.size());
        // Copied in the same order, so that note.list is an index into given as well as into
        // lists. given must not be reordered after this.
        for (const Given<T>& g : given) lists.push_back(g.list);
        SettledBindings<T> settled = settleBindings(kind.defaults(), lists);
        for (const BindingNote<T>& note : settled.notes) {
            const Given<T>& g = given[note.list];
            // The warning points at the disputed item itself, not at its action's key, which may
            // be lines above in a long list.
            warn(g.items[note.at], noteText(kind, g.list, note));
        }
        return settled.bound;
    }

    // What a note of settling tells the player, as
    //   "W" is bound to keys.climb first; keys.descend does not get it
    // with what the action went back to when it lost its whole list, or
    //   keys.climb takes "Space" from keys.end, which is left with no key
    template <typename T>
    static std::string noteText(const BindingKind<T>& kind, const GivenList<T>& list, const BindingNote<T>& note) {
        // note.at is an index into the very list that the note is about, so list must be the one
        // at note.list.
        const std::string item = quoted(kind.name(list.items[note.at]));
        std::ostringstream text;
        if (note.kind == BindingNote<T>::Kind::taken) {
            text << bindingName(kind.table, list.action) << " takes " << item << " from "
                 << bindingName(kind.table, note.other) << ", which is left with no " << kind.item;
            return text.str();
        }
        text << item << " is bound to " << bindingName(kind.table, note.other) << " first; "
             << bindingName(kind.table, list.action) << " does not get it";
        // With no back value the action did not lose its whole list, and the sentence ends here.
        if (!note.back) return text.str();
        const std::vector<T>& back = *note.back;
        // back can be there and yet be empty: the action fell back to its defaults and there were
        // none for it to have.
        if (back.empty()) {
            text << " and is left with no " << kind.item;
            return text.str();
        }
        text << " and goes back to its default" << (back.size() > 1 ? "s" : "") << ", ";
        for (size_t i = 0; i < back.size(); ++i) {
            // Three names are joined as "A", "B" and "C": nothing before i = 0, a comma before i =
            // 1 as 2 is not the size, and "and" before i = 2 as 3 is.
            text << (i == 0 ? "" : i + 1 == back.size() ? " and " : ", ") << quoted(kind.name(back[i]));
        }
        return text.str();
    }

    void readWindow(const toml::node& node, DesktopSettings& settings) {
        const toml::table* window = node.as_table();
        if (!window) {
            warn(node.source(), "window must be a table ([window] and its keys under it), found " + found(node));
            return;
        }
        // Held back until the loop ends, since neither side may be stored before the other is
        // known.
        Seen width, height;
        for (const auto& [key, value] : *window) {
            const std::string_view name = key.str();
            if (name == "width") {
                width = {true, number("window.width", value, minWindowWidth, maxWindowSide), key.source()};
            } else if (name == "height") {
                height = {true, number("window.height", value, minWindowHeight, maxWindowSide), key.source()};
            } else if (name == "x") {
                // Unlike the flags below, a refused number is stored too, as an empty value. x and
                // y stand alone: either may be given without the other.
                settings.windowX = number("window.x", value, minWindowPosition, maxWindowPosition);
            } else if (name == "y") {
                settings.windowY = number("window.y", value, minWindowPosition, maxWindowPosition);
            } else if (name == "fullscreen") {
                if (const auto on = flag("window.fullscreen", value)) settings.fullScreen = *on;
            } else if (name == "scale") {
                // Only kept here; read() decides between this and the scale at the top once all
                // keys are done.
                windowScale_ = scale("window.scale", value);
            } else if (name == "remember") {
                if (const auto on = flag("window.remember", value)) settings.keepWindow = *on;
            } else {
                warn(key.source(), "unknown key " + quoted("window." + std::string(name)));
            }
        }
        // A size is both sides or neither. A side that was there but bad
        // has had its warning already.
        if (width.value && height.value) {
            settings.windowWidth = *width.value;
            settings.windowHeight = *height.value;
        } else if (width.value && !height.present) {
            // Only for a height that never appeared. With width = 800 and height = "tall",
            // number() has already warned of the height, no branch is taken and the size stays as
            // it was.
            warn(width.where, "window.width needs window.height beside it");
        } else if (height.value && !width.present) {
            warn(height.where, "window.height needs window.width beside it");
        }
    }

    // Takes TOML's own booleans only: 1 or "true" in quotes is refused.
    std::optional<bool> flag(std::string_view name, const toml::node& node) {
        if (const auto* on = node.as_boolean()) return on->get();
        warn(node.source(), std::string(name) + " must be true or false, found " + found(node));
        return std::nullopt;
    }

    std::optional<int> number(std::string_view name, const toml::node& node, int low, int high) {
        // The range is checked on TOML's 64-bit integer before the cast; cast first, 4294967297
        // would become 1 in a 32-bit int and could pass. A float such as 60.0 is refused, whole or
        // not.
        if (const auto* value = node.as_integer(); value && value->get() >= low && value->get() <= high) {
            return static_cast<int>(value->get());
        }
        warn(node.source(), std::string(name) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
                                ", found " + found(node));
        return std::nullopt;
    }

    std::optional<std::string> folder(std::string_view name, const toml::node& node) {
        // A name with a NUL in it would name another folder than it says.
        if (const auto* value = node.as_string();
            value && !value->get().empty() && value->get().find('\0') == std::string::npos) {
            // Only the name's form has been checked, not whether such a folder exists.
            return value->get();
        }
        warn(node.source(), std::string(name) + " must be a folder's name in quotes, found " + found(node));
        return std::nullopt;
    }

    std::optional<ScaleMode> scale(std::string_view name, const toml::node& node) {
        if (const auto* value = node.as_string()) {
            // A string that names no mode falls through to the same warning as a value that is no
            // string.
            if (const auto mode = scaleModeNamed(value->get())) return mode;
        }
        warn(node.source(), std::string(name) + " must be " + scaleModeNames(true) + ", found " + found(node));
        return std::nullopt;
    }

    // The text is printed later just as it is given here, so whatever comes from the file must
    // already have gone through quoted, printable or found.
    void warn(const toml::source_region& where, std::string text) {
        found_.emplace_back(where.begin.line, std::move(text));
    }

    const std::string& path_;
    std::ostream& warnings_;
    std::optional<toml::source_region> topScale_;
    std::optional<ScaleMode> windowScale_;
    // Each warning with the line it is about, which the destructor sorts by.
    std::vector<std::pair<toml::source_index, std::string>> found_;
};

}  // namespace

std::string_view scaleModeName(ScaleMode mode) {
    for (const ScaleModeEntry& entry : scaleModes) {
        if (entry.mode == mode) return entry.name;
    }
    // A mode without an entry gets the first entry's name, so the table must never be empty.
    return scaleModes[0].name;
}

std::string scaleModeNames(bool inQuotes) {
    std::string names;
    for (size_t i = 0; i < std::size(scaleModes); ++i) {
        // The last name is joined with "or", the others with commas: a, b or c. The test for the
        // first comes before that for the last, so a single name stands alone.
        names += i == 0 ? "" : i + 1 == std::size(scaleModes) ? " or " : ", ";
        names += inQuotes ? quoted(scaleModes[i].name) : std::string(scaleModes[i].name);
    }
    return names;
}

std::string tomlFloat(double value) {
    char digits[32];
    // to_chars writes the shortest digits that read back as the same double, whatever the locale.
    // It adds no closing NUL, so the string is built from the end it returns; 32 characters are
    // more than the longest such double needs.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string written(digits, end);
    // 2.0 comes out as "2", which TOML would read as an integer, so it becomes "2.0". A point or
    // an exponent already marks a float, and the letters i and n leave inf and nan alone.
    if (written.find_first_of(".ein") == std::string::npos) written += ".0";
    return written;
}

std::string maxDeadZoneText() { return tomlFloat(maxDeadZone); }

// The match is exact, capitals included; the caller decides what to say when there is none.
std::optional<ScaleMode> scaleModeNamed(std::string_view name) {
    for (const ScaleModeEntry& entry : scaleModes) {
        if (entry.name == name) return entry.mode;
    }
    return std::nullopt;
}

DesktopSettings readSettingsFile(const std::string& path, MissingFile missing, std::ostream& warnings) {
    std::string text, problem;
    if (!readSettingsBytes(path, missing, text, problem)) {
        // An empty problem is a missing file that the caller did not want to hear about, and the
        // defaults are returned in silence.
        if (!problem.empty()) {
            warnings << "tarnwick: " << printable(path) << ": " << problem
                     << "; every setting is left at its default\n";
        }
        return {};
    }
    return readSettingsText(text, path, warnings);
}

DesktopSettings readSettingsText(std::string_view text, const std::string& path, std::ostream& warnings) {
    DesktopSettings settings;
    toml::table file;
    try {
        // The table is assigned only if the whole text parses, so an error on the last line leaves
        // no setting from the lines before it. path only names the source.
        file = toml::parse(text, path);
    } catch (const toml::parse_error& error) {
        warnings << "tarnwick: " << printable(path) << ':' << error.source().begin.line << ": not TOML ("
                 << printable(error.description()) << "); every setting is left at its default\n";
        return settings;
    }
    // The reader is a temporary, destroyed at the end of this statement, so its warnings are out
    // before the settings are returned.
    SettingsReader(path, warnings).read(file, settings);
    return settings;
}

}  // namespace tarnwick::sdl
