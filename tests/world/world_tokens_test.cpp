#include "world/world_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

struct Place {
    int64_t line, column;
    bool operator==(const Place&) const = default;
};

std::vector<Place> placesOf(const std::string& text) {
    MemorySource source(text);
    WorldTokens tokens(source);
    std::vector<Place> places;
    for (WorldToken token; tokens.next(token) == WorldTokens::Status::Word;)
        places.push_back({token.line, token.column});
    return places;
}

// Every way a line can end counts as one line, so a message's line is the
// one an editor shows, whichever system wrote the file.
TEST(WorldTokens, EachLineEndCountsOnceWhateverItIs) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"LF", "1\n2 # two\n3"},
        {"CR LF", "1\r\n2 # two\r\n3"},
        {"a lone CR", "1\r2 # two\r3"},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "1\r\n2 # two\n3"},
    };
    const std::vector<Place> expected = {{1, 1}, {2, 1}, {3, 1}};
    for (const Case& c : cases) EXPECT_EQ(placesOf(c.text), expected) << c.what;
    // Blank lines of CR LF in a row, and a column after a CR LF.
    EXPECT_EQ(placesOf("\r\n\r\n  7\r\n\r\n8"), (std::vector<Place>{{3, 3}, {5, 1}}));
}

}  // namespace
}  // namespace tarnwick
