// tarnwick-page-tables DIR: writes the page's copies of the program's own
// tables and limits as the ES modules its scripts import, so that the page
// and the program never differ: DIR/actions.js, the table of actions
// (src/hosts/shared/actions.h), and DIR/program_rules.js, the limits and
// names the page applies as the program does. Run by the page's build.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "hosts/native/atomic_file.h"
#include "hosts/shared/actions.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/scale_modes.h"
#include "world/world_tokens.h"

namespace {

// A string in single quotes, as the page's script writes them.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string actionsModule() {
    std::string text =
        "// The actions a key can be bound to, in the program's order: the name the\n"
        "// settings use, what Settings calls it, its keys until the player binds\n"
        "// others (by the DOM's code) and whether the page does it itself (the\n"
        "// program is typed nothing by its keys). Written when the page is built,\n"
        "// from the program's own table (src/hosts/shared/actions.h).\n"
        "export const actions = [\n";
    for (const tarnwick::ActionEntry& entry : tarnwick::actionTable) {
        const std::string keys = entry.pageKey.empty() ? "" : quoted(entry.pageKey);
        text += "  { id: " + quoted(entry.name) + ", label: " + quoted(entry.label) + ", keys: [" + keys +
                "], page: " + (entry.aroundFlight ? "true" : "false") + " },\n";
    }
    return text + "];\n";
}

// "export const NAME = VALUE;"
std::string constant(std::string_view name, const std::string& value) {
    return "export const " + std::string(name) + " = " + value + ";\n";
}

std::string rulesModule() {
    std::string modes;
    for (const tarnwick::ScaleModeEntry& entry : tarnwick::scaleModes) {
        modes += (modes.empty() ? "" : ", ") + quoted(entry.name);
    }
    return "// What the page reads and offers as the program does, written when the page\n"
           "// is built from the program's own constants: the most a world file may hold\n"
           "// (src/world/world_tokens.h), the frame rates (src/hosts/shared/frame_pacer.h)\n"
           "// and the desktop's scaling modes (src/hosts/shared/scale_modes.h).\n" +
           constant("maxWorldBytes", std::to_string(tarnwick::maxWorldFileBytes)) +
           constant("defaultFramesPerSecond", std::to_string(tarnwick::defaultFramesPerSecond)) +
           constant("maxFramesPerSecond", std::to_string(tarnwick::maxFramesPerSecond)) +
           constant("windowScaleModes", "Object.freeze([" + modes + "])");
}

bool writeModule(const std::string& path, const std::string& text) {
    tarnwick::AtomicFile out;
    std::string error;
    if (!out.open(path, error) || !out.write(text.data(), text.size()) ||
        !out.commit(tarnwick::AtomicFile::Placement::Replace, error)) {
        std::fprintf(stderr, "tarnwick-page-tables: %s: %s\n", path.c_str(),
                     error.empty() ? "cannot write the module" : error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwick-page-tables DIR\n");
        return 2;
    }
    // The modules' few hundred bytes of text are all that can throw.
    try {
        const std::string dir = std::string(argv[1]) + "/";
        return writeModule(dir + "actions.js", actionsModule()) && writeModule(dir + "program_rules.js", rulesModule())
                   ? 0
                   : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-page-tables: %s\n", error.what());
        return 1;
    }
}
