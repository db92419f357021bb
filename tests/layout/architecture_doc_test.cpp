// docs/architecture.md names every source file of src/ and tools/, so a
// reader who looks there for where a thing lives finds it: a file added
// without its name in the document fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// The names the document gives in backticks: `name`, `name.h`, `name.cpp`.
std::set<std::string> namedInDoc(const std::string& text) {
    std::set<std::string> names;
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        names.insert(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return names;
}

TEST(ArchitectureDoc, NamesEverySourceFile) {
    const fs::path root = TARNWICK_SOURCE_DIR;
    std::ifstream in(root / "docs" / "architecture.md");
    std::ostringstream text;
    text << in.rdbuf();
    const std::set<std::string> named = namedInDoc(text.str());
    ASSERT_FALSE(named.empty());
    for (const char* top : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            const std::string extension = path.extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".inc")) continue;
            // A pair goes by its stem; a header or source alone by its whole name.
            const std::string stem = path.stem().string();
            const std::string file = path.filename().string();
            EXPECT_TRUE(named.count(stem) || named.count(file))
                << fs::relative(path, root).string() << " is not named in docs/architecture.md";
        }
    }
}

}  // namespace
}  // namespace tarnwick
