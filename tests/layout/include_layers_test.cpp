// The folders of src/ are layers, each including only itself and the
// layers before it, lowest first: the core (common up to app), then the
// hosts' own folders: hosts/shared (what both live hosts share, printable
// text among it, which everything above uses), hosts/recording (scripts,
// recordings and headless input, which the page records with too) and
// hosts/native (command line, files written whole, PNG). Above them all
// the hosts, which never include one another: hosts/sdl takes every layer,
// hosts/web only those the page's build has, not hosts/native. Only the
// desktop sees SDL and X11, only the page Emscripten, only hosts/native
// libpng. The lists come from cmake/core.cmake, which the builds take
// their folders from.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// A comma-separated list from the build.
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// Every layer, lowest first: a folder inside a core folder is a layer of
// its own (the cockpit's shortcuts sit below the cockpit steps they stand
// in for).
const std::vector<std::string>& layers() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list = listOf(TARNWICK_CORE_FOLDERS);
        for (const std::string& folder : listOf(TARNWICK_HOST_FOLDERS)) list.push_back(folder);
        return list;
    }();
    return all;
}

const std::vector<std::string>& pageHostLayers() {
    static const std::vector<std::string> page = listOf(TARNWICK_PAGE_HOST_FOLDERS);
    return page;
}

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;  // what is between the quotes or the angle brackets
    bool system;         // <...>
};

// The target of an include line ("x.h" or <x.h>), or false for any other
// line.
bool parseInclude(const std::string& line, std::string& target, bool& system) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    system = line[i] == '<';
    const size_t end = line.find(system ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    target = line.substr(i + 1, end - i - 1);
    return true;
}

std::vector<Include> includesUnder(const fs::path& src) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::string target;
            bool system = false;
            if (parseInclude(text, target, system)) {
                found.push_back({fs::relative(entry.path(), src).generic_string(), number, target, system});
            }
        }
    }
    return found;
}

// The folder a path under src/ lies in: "render", "cockpit/shortcuts", or
// "hosts/sdl" for the hosts.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string top = path.substr(0, slash);
    if (slash == std::string::npos) return top;
    const size_t next = path.find('/', slash + 1);
    if (next == std::string::npos) return top;
    return path.substr(0, next);
}

int rankOf(const std::string& folder) {
    const auto at = std::find(layers().begin(), layers().end(), folder);
    return at == layers().end() ? -1 : static_cast<int>(at - layers().begin());
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isCore(const std::string& folder) { return rankOf(folder) >= 0 && !startsWith(folder, "hosts/"); }

bool windowSystemHeader(const std::string& target) { return startsWith(target, "SDL") || startsWith(target, "X11/"); }

// Why the include breaks the layering, or empty when it does not.
std::string fault(const Include& include) {
    const std::string from = folderOf(include.file);
    if (include.system) {
        if (windowSystemHeader(include.target) && from != "hosts/sdl") return "SDL and X11 are the desktop's";
        if (startsWith(include.target, "emscripten") && from != "hosts/web") return "Emscripten is the page's";
        if (startsWith(include.target, "png.h") && from != "hosts/native") return "libpng is hosts/native's";
        return "";
    }
    const std::string to = folderOf(include.target);
    if (isCore(from) && !isCore(to)) return "a core file includes outside the core";
    // Beyond the core, headers outside src/hosts (the build's version.h)
    // are open to all.
    if (to == from || (!isCore(from) && !startsWith(to, "hosts/"))) return "";
    if (rankOf(from) >= 0) {
        if (rankOf(to) < 0) return "a layer includes a host";
        if (rankOf(to) > rankOf(from)) return "an include runs up the layers";
        return "";
    }
    if (!startsWith(from, "hosts/")) return "";
    if (rankOf(to) < 0) return "one host includes another";
    if (from == "hosts/web" &&
        std::find(pageHostLayers().begin(), pageHostLayers().end(), to) == pageHostLayers().end()) {
        return "the page's build does not have " + to;
    }
    return "";
}

TEST(IncludeLayers, NoIncludeRunsUpTheLayersOrReachesAnotherHost) {
    const std::vector<Include> includes = includesUnder(fs::path(TARNWICK_SOURCE_DIR) / "src");
    ASSERT_GT(includes.size(), 100u);
    std::string faults;
    for (const Include& include : includes) {
        if (const std::string why = fault(include); !why.empty()) {
            faults += include.file + ":" + std::to_string(include.line) + ": " + include.target + ": " + why + "\n";
        }
    }
    EXPECT_EQ(faults, "");
}

// A folder missing from the lists would escape every rule above.
TEST(IncludeLayers, EveryFolderOfSourcesIsALayerOrAHost) {
    const fs::path src = fs::path(TARNWICK_SOURCE_DIR) / "src";
    std::string strays;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        const std::string folder = fs::relative(entry.path().parent_path(), src).generic_string();
        if (rankOf(folder) < 0 && folder != "hosts/sdl" && folder != "hosts/web") strays += folder + "\n";
    }
    EXPECT_EQ(strays, "");
    for (const std::string& layer : layers()) EXPECT_TRUE(fs::is_directory(src / layer)) << layer;
}

TEST(IncludeLayers, TheRulesCatchWhatTheyAreFor) {
    struct Case {
        Include include;
        bool faulty;
    };
    // clang-format off
    const Case cases[] = {
        {{"render/scene_pass.cpp", 1, "flight/bounce.h", false}, false},
        {{"drawing/fill.cpp", 1, "display/raster_display.h", false}, false},
        {{"display/raster_display.h", 1, "drawing/fill_queue.h", false}, true},
        {{"render/scene_pass.cpp", 1, "app/program.h", false}, true},
        {{"world/world_tables.cpp", 1, "hosts/shared/key_texts.h", false}, true},
        {{"input/joystick.cpp", 1, "SDL.h", true}, true},
        {{"app/entry.cpp", 1, "emscripten.h", true}, true},
        {{"hosts/sdl/sdl_input.cpp", 1, "SDL.h", true}, false},
        {{"hosts/sdl/sdl_input.cpp", 1, "hosts/web/browser_keyboard.h", false}, true},
        {{"hosts/sdl/desktop.cpp", 1, "hosts/native/atomic_file.h", false}, false},
        {{"hosts/web/main.cpp", 1, "app/entry.h", false}, false},
        {{"hosts/web/main.cpp", 1, "hosts/recording/flight_recorder.h", false}, false},
        {{"hosts/web/main.cpp", 1, "hosts/native/command_line.h", false}, true},
        {{"hosts/shared/key_texts.cpp", 1, "input/key_queue.h", false}, false},
        {{"hosts/shared/printable_text.cpp", 1, "hosts/recording/flight_script.h", false}, true},
        {{"hosts/recording/flight_script.cpp", 1, "hosts/shared/printable_text.h", false}, false},
        {{"hosts/recording/flight_recorder.cpp", 1, "hosts/sdl/sdl_video.h", false}, true},
        {{"hosts/recording/flight_script.cpp", 1, "hosts/native/atomic_file.h", false}, true},
        {{"hosts/native/page_png.cpp", 1, "hosts/shared/page_colours.h", false}, false},
        {{"hosts/native/page_png.cpp", 1, "SDL.h", true}, true},
        {{"hosts/native/page_png.cpp", 1, "png.h", true}, false},
        {{"hosts/native/atomic_file.cpp", 1, "hosts/web/web_video.h", false}, true},
        {{"hosts/sdl/desktop.cpp", 1, "version.h", false}, false},
        {{"hosts/web/rgba_page.cpp", 1, "png.h", true}, true},
        {{"cockpit/horizon.cpp", 1, "cockpit/shortcuts/horizon_table.h", false}, false},
        {{"cockpit/shortcuts/frame_overlay.cpp", 1, "drawing/fill_queue.h", false}, false},
        {{"cockpit/shortcuts/frame_overlay.cpp", 1, "cockpit/cockpit_frame.h", false}, true},
        {{"render/face_painting.cpp", 1, "cockpit/shortcuts/cockpit_shortcuts.h", false}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(!fault(c.include).empty(), c.faulty) << c.include.file << " -> " << c.include.target;
    }
}

}  // namespace
}  // namespace tarnwick
