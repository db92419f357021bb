// tarnwick-page-actions OUT.js: writes the page's copy of the table of
// actions (src/hosts/shared/actions.h), the ES module its settings import,
// so that the page and the program never name them differently. Run by the
// page's build.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "hosts/native/atomic_file.h"
#include "hosts/shared/actions.h"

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

int writeModule(const char* path) {
    const std::string text = actionsModule();
    tarnwick::AtomicFile out;
    std::string error;
    if (!out.open(path, error) || !out.write(text.data(), text.size()) ||
        !out.commit(tarnwick::AtomicFile::Placement::Replace, error)) {
        std::fprintf(stderr, "tarnwick-page-actions: %s\n", error.empty() ? "cannot write the module" : error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwick-page-actions OUT.js\n");
        return 2;
    }
    // The module's few hundred bytes of text are all that can throw.
    try {
        return writeModule(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-page-actions: %s\n", error.what());
        return 1;
    }
}
