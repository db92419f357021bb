// The folders of src/ are layers. The core's folders, lowest first, each
// include only themselves and the folders below; the hosts include the
// core, and each host its own folder and the hosts' common one. Only the
// desktop host sees SDL and X11, only the page sees Emscripten.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// A folder inside a core folder is a layer of its own: the cockpit's
// shortcuts sit below the cockpit steps they stand in for.
constexpr const char* coreLayers[] = {"common", "display", "drawing", "input",   "world",
                                      "flight", "render",  "cockpit/shortcuts", "cockpit", "app"};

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

int coreRank(const std::string& folder) {
    const auto* at = std::find(std::begin(coreLayers), std::end(coreLayers), folder);
    return at == std::end(coreLayers) ? -1 : static_cast<int>(at - std::begin(coreLayers));
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool windowSystemHeader(const std::string& target) {
    return startsWith(target, "SDL") || startsWith(target, "X11/");
}

// Why the include breaks the layering, or empty when it does not.
std::string fault(const Include& include) {
    const std::string from = folderOf(include.file);
    const bool fromCore = coreRank(from) >= 0;
    if (include.system) {
        if (windowSystemHeader(include.target) && from != "hosts/sdl") return "SDL and X11 are the desktop's";
        if (startsWith(include.target, "emscripten") && from != "hosts/web") return "Emscripten is the page's";
        return "";
    }
    const std::string to = folderOf(include.target);
    if (fromCore) {
        const int rank = coreRank(to);
        if (rank < 0) return "a core file includes outside the core";
        if (rank > coreRank(from)) return "an include runs up the layers";
        return "";
    }
    if (from == "hosts/common" && startsWith(to, "hosts/") && to != "hosts/common") {
        return "the hosts' common code includes one host";
    }
    if (startsWith(from, "hosts/") && startsWith(to, "hosts/") && to != from && to != "hosts/common") {
        return "one host includes another";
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

TEST(IncludeLayers, TheRulesCatchWhatTheyAreFor) {
    struct Case { Include include; bool faulty; };
    const Case cases[] = {
        {{"render/scene_pass.cpp", 1, "flight/bounce.h", false}, false},
        {{"drawing/fill.cpp", 1, "display/raster_display.h", false}, false},
        {{"display/raster_display.h", 1, "drawing/fill_queue.h", false}, true},
        {{"render/scene_pass.cpp", 1, "app/program.h", false}, true},
        {{"world/world_tables.cpp", 1, "hosts/common/key_texts.h", false}, true},
        {{"input/joystick.cpp", 1, "SDL.h", true}, true},
        {{"app/entry.cpp", 1, "emscripten.h", true}, true},
        {{"hosts/sdl/sdl_input.cpp", 1, "SDL.h", true}, false},
        {{"hosts/sdl/sdl_input.cpp", 1, "hosts/web/browser_keyboard.h", false}, true},
        {{"hosts/common/flight_recorder.cpp", 1, "hosts/sdl/sdl_video.h", false}, true},
        {{"hosts/web/main.cpp", 1, "app/entry.h", false}, false},
        {{"hosts/common/page_png.cpp", 1, "SDL.h", true}, true},
        {{"cockpit/horizon.cpp", 1, "cockpit/shortcuts/horizon_table.h", false}, false},
        {{"cockpit/shortcuts/frame_overlay.cpp", 1, "drawing/fill_queue.h", false}, false},
        {{"cockpit/shortcuts/frame_overlay.cpp", 1, "cockpit/cockpit_frame.h", false}, true},
        {{"render/face_painting.cpp", 1, "cockpit/shortcuts/cockpit_shortcuts.h", false}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!fault(c.include).empty(), c.faulty) << c.include.file << " -> " << c.include.target;
    }
}

}  // namespace
}  // namespace tarnwick
