/*
 * Reads world texts from memory and checks both outcomes of readWorldFile: an accepted world gives
 * its numbers as one flat list, and a refused one gives no values but a line, a column and a
 * reason. Most cases start from the small sound world in Sections and replace one section, so that
 * the place of the problem can be worked out by counting characters. The rest cover the built-in
 * world, the largest world allowed, the size limit and a source that fails. Lines and columns
 * count from 1.
 */
#include "world/world_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_source.h"
#include "world/world_data.h"
#include "world/world_printing.h"
#include "world/world_tokens.h"

namespace tarnwick {
namespace {

WorldFile read(const std::string& text) {
    MemorySource source(text);
    return readWorldFile(source);
}

// A small world, one section to a line, so a case changes one section and
// its problem's line is the section's.
struct Sections {
    // The count comes first, then four numbers a dial: centre x, centre y, radius and colour. Two
    // dials are the fewest a world may have.
    std::string dials = "2  0 0 1 2  0 0 1 2";
    std::string palette = "1  7";
    // Four vertices, so a face may name 1 to 4 and the cases use 5 or 9 as a number out of range.
    std::string vertices = "4  0 0 0  10 0 0  0 0 10  0 10 0";
    // One face: 3 corners, the corners 1 2 3, the normal pair 1 4 and colour 5.
    std::string faces = "1  3 1 2 3 1 4 5";
    // One object: its position 0 0 0, a face count of 1, face 1, and size 50.
    std::string objects = "1  0 0 0 1 1 50";

    std::string text() const { return dials + '\n' + palette + '\n' + vertices + '\n' + faces + '\n' + objects + '\n'; }
};

// A space goes before each record, so the result can follow a count directly: two of "15" give "
// 15 15".
std::string repeated(const std::string& record, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += ' ' + record;
    return text;
}

TEST(WorldFile, TheBuiltInWorldWrittenOutReadsBackAsTheSameValues) {
    const std::span<const int32_t> builtIn = worldData();
    const WorldFile file = read(commentedWorld(builtIn));
    ASSERT_TRUE(file.ok()) << file.refusal().line << ':' << file.refusal().column << ": " << file.refusal().reason;
    // A span has no comparison of its own, so the built-in values are copied into a vector.
    EXPECT_EQ(file.values, std::vector<int32_t>(builtIn.begin(), builtIn.end()));
}

TEST(WorldFile, CommentsLineEndsAByteOrderMarkAndSignsAreReadAsText) {
    // The lines end in CR LF, a lone CR and LF, and the last in nothing. The form feed, vertical
    // tab and tab only part the numbers, +0003 reads as 3, and a # straight after a digit still
    // starts a comment. Counts of 0 for the palette, faces and objects are accepted.
    const WorldFile file = read(
        "\xEF\xBB\xBF# a world\r\n2 0 0 1 2\r0 0 1 2 # two dials\n+0\f\v\t1 +5 -5 +0003 # one vertex\n"
        "0 0#no faces, no objects");
    ASSERT_TRUE(file.ok()) << file.refusal().reason;
    EXPECT_EQ(file.values, (std::vector<int32_t>{2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 1, 5, -5, 3, 0, 0}));
}

// Size 26754 is the largest whose 3 size^2 fits in 32 bits: 2147329548, against 2147490075 for
// 26755, where the limit is 2147483647.
TEST(WorldFile, AWorldAtEveryLimitIsAccepted) {
    Sections world;
    world.dials = "10" + repeated("-32768 32767 0 15", 10);
    world.palette = "15" + repeated("15", 15);
    world.vertices = "800" + repeated("-32768 32767 0", 800);
    world.faces = "800" + repeated("12 1 2 3 4 5 6 7 8 9 10 11 12 799 800 14", 800);
    // 79 objects of 10 faces and one of 9: 799 in all; then objects of none.
    world.objects = "800" + repeated("1 2 3 10 1 2 3 4 5 6 7 8 9 800 26754", 79) + " 0 0 0 9 1 2 3 4 5 6 7 8 9 -26754" +
                    repeated("0 0 0 0 0", 720);
    const WorldFile file = read(world.text());
    ASSERT_TRUE(file.ok()) << file.refusal().line << ':' << file.refusal().column << ": " << file.refusal().reason;
    // One number for each of the five counts, 4 a dial, 3 a vertex and 16 a face (1 + 12 + 2 + 1).
    // An object takes 5 numbers and one more for each face: 15 with ten faces, 14 with nine. The
    // objects come to 79 + 1 + 720 = 800.
    EXPECT_EQ(file.values.size(), 1u + 40 + 1 + 15 + 1 + 2400 + 1 + 800 * 16 + 1 + 79 * 15 + 14 + 720 * 5);
}

struct BadWorld {
    const char* rule;
    // Points at the member of Sections that the case's text replaces.
    std::string Sections::*section;
    std::string text;
    int64_t line;
    int64_t column;
    std::string reason;
};

// The place is that of the number at fault. In the case of 80 objects each record takes 31
// characters with its space, so object 80 starts at 2 + 79 * 31 + 2 = 2453 and its face count,
// which brings the total to 800, stands six further on, at 2459.
TEST(WorldFile, EachBrokenRuleIsNamedWhereItIsBroken) {
    // clang-format off
    const std::vector<BadWorld> cases = {
        {"dial table", &Sections::dials, "11", 1, 1, "the dial count must be 2 to 10 (the dial table holds 10, and dial 2 carries the heading needle), found 11"},
        {"needle dial", &Sections::dials, "1  0 0 1 2", 1, 1, "the dial count must be 2 to 10"},
        {"dial width", &Sections::dials, "2  0 0 1 2  0 32768 1 2", 1, 15, "dial 2's centre y must be -32768 to 32767 (a 16-bit integer), found 32768"},
        {"dial colour", &Sections::dials, "2  0 0 1 2  0 0 1 16", 1, 19, "dial 2's colour attribute must be 0 to 15"},
        {"palette size", &Sections::palette, "\t16", 2, 2, "the palette count must be 0 to 15 (the palette sets attributes 1 to 15), found 16"},
        {"palette colour", &Sections::palette, "2 7 -1", 2, 5, "the colour of attribute 2 must be 0 to 15"},
        {"vertex table", &Sections::vertices, "801", 3, 1, "the vertex count must be 0 to 800 (the vertex table holds 800), found 801"},
        {"vertex width", &Sections::vertices, "1  0 -32769 0", 3, 6, "vertex 1's y must be -32768 to 32767 (stored as a 16-bit integer)"},
        {"face table", &Sections::faces, "801", 4, 1, "the face count must be 0 to 800 (the face table holds 800), found 801"},
        {"too few corners", &Sections::faces, "1  2 1 2 1 4 5", 4, 4, "face 1's corner count must be 3 to 12 (fewer corners enclose no fill, and a face of more cannot be drawn), found 2"},
        {"too many corners", &Sections::faces, "1  13", 4, 4, "face 1's corner count must be 3 to 12"},
        {"corner in range", &Sections::faces, "1  3 1 2 5 1 4 5", 4, 10, "face 1's corner 3 must be 1 to 4 (a vertex number), found 5"},
        {"corner from 1", &Sections::faces, "1  3 0 2 3 1 4 5", 4, 6, "face 1's corner 1 must be 1 to 4"},
        {"normal pair in range", &Sections::faces, "1  3 1 2 3 1 9 5", 4, 14, "face 1's normal tip must be 1 to 4"},
        {"border colour", &Sections::faces, "1  3 1 2 3 1 4 15", 4, 16, "face 1's colour attribute must be 1 to 14 (15 is the border every fill stops at, and 0 covers the outlines), found 15"},
        {"cover colour", &Sections::faces, "1  3 1 2 3 1 4 0", 4, 16, "face 1's colour attribute must be 1 to 14"},
        {"object table", &Sections::objects, "801", 5, 1, "the object count must be 0 to 800 (the object table holds 800), found 801"},
        {"object width", &Sections::objects, "1  0 0 65536 1 1 50", 5, 8, "object 1's z must be -32768 to 32767"},
        {"faces per object", &Sections::objects, "1  0 0 0 11", 5, 10, "object 1's face count must be 0 to 10 (an object lists at most 10), found 11"},
        {"face in range", &Sections::objects, "1  0 0 0 1 2 50", 5, 12, "object 1's face 1 must be 1 to 1 (a face number), found 2"},
        {"radius width", &Sections::objects, "1  0 0 0 1 1 26755", 5, 14, "object 1's size must be -26754 to 26754 (its collision radius squared, 3 size^2, is a 32-bit integer), found 26755"},
        {"visible faces", &Sections::objects, "80" + repeated("0 0 0 10 1 1 1 1 1 1 1 1 1 1 1", 80), 5, 2459, "object 80's faces bring the faces listed to 800, more than the 799 one frame can show"},
        {"nothing after", &Sections::objects, "1  0 0 0 1 1 50 7", 5, 17, "the world ends with the last object's size, but more follows"},
        {"ends early", &Sections::objects, "1  0 0 0 1 1", 6, 1, "the file ends where object 1's size should be"},
        {"a number", &Sections::vertices, "4  0 0 0  10 0 0  0 0 ten", 3, 23, "vertex 3's z must be a whole number"},
        {"no decimals", &Sections::vertices, "4  0 0 0  10.0", 3, 11, "vertex 2's x must be a whole number"},
        {"too large", &Sections::objects, "99999999999999999999", 5, 1, "the object count must be 0 to 800 (the object table holds 800), found 99999999999999999999"},
        {"no vertices", &Sections::vertices, "0", 4, 6, "face 1's corner 1 names a vertex, but the world has none"},
        {"no faces", &Sections::faces, "0", 5, 12, "object 1's face 1 names a face, but the world has none"},
    };
    // clang-format on
    for (const BadWorld& bad : cases) {
        Sections world;
        world.*bad.section = bad.text;
        const WorldFile file = read(world.text());
        EXPECT_FALSE(file.ok()) << bad.rule;
        // A refused world must hand over no values, not even those read before the problem.
        EXPECT_TRUE(file.values.empty()) << bad.rule;
        EXPECT_EQ(file.refusal().line, bad.line) << bad.rule;
        EXPECT_EQ(file.refusal().column, bad.column) << bad.rule;
        // Only the start is compared, so a case may leave out the end of a long reason.
        EXPECT_EQ(file.refusal().reason.substr(0, bad.reason.size()), bad.reason)
            << bad.rule << ": " << file.refusal().reason;
    }
}

TEST(WorldFile, ReadingGoesOnPastAValueOutOfRangeAndStopsAtACount) {
    Sections world;
    world.dials = "2  0 0 1 16  0 40000 1 2";
    // The 9 and the 15 are out of range, but the reader still knows where the next number belongs.
    // A corner count of 13 is different: it decides how many numbers follow, so nothing after it
    // can be placed.
    world.faces = "2  3 1 2 9 1 4 15  13";
    const WorldFile file = read(world.text());
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.values.empty());
    std::vector<std::string> told;
    for (const WorldProblem& problem : file.problems) {
        EXPECT_TRUE(problem.refuses());
        // Cuts the reason before its range, leaving the place and the name of the value.
        told.push_back(std::to_string(problem.line) + ":" + std::to_string(problem.column) + " " +
                       problem.reason.substr(0, problem.reason.find(" must")));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"1:10 dial 1's colour attribute", "1:16 dial 2's centre y",
                                              "4:10 face 1's corner 3", "4:16 face 1's colour attribute",
                                              "4:20 face 2's corner count"}));
    // What was read whole is kept, with where each record starts, sound or not.
    ASSERT_EQ(file.records.dials.size(), 2u);
    EXPECT_FALSE(file.records.dials[0].sound);
    EXPECT_EQ(file.records.dials[1].place.column, 14);
    ASSERT_EQ(file.records.faces.size(), 1u);
    EXPECT_FALSE(file.records.faces[0].sound);
    EXPECT_EQ(file.records.faces[0].place.line, 4);
    EXPECT_EQ(file.records.faces[0].place.column, 4);
    EXPECT_TRUE(file.records.objects.empty());
}

TEST(WorldFile, AWordThatIsNoNumberIsGivenAsWrittenAndColumnsCountCharacters) {
    Sections world;
    world.palette = "# é\n1 \xC3\xA9t\xC3\xA9";
    const WorldFile file = read(world.text());
    EXPECT_EQ(file.refusal().line, 3);
    EXPECT_EQ(file.refusal().column, 3);
    EXPECT_EQ(file.refusal().found, "\xC3\xA9t\xC3\xA9");
}

// The word is kept to its first 40 bytes, and a message shows that it was cut.
TEST(WorldFile, AWordOfMoreThanFortyBytesIsGivenCutWithAMark) {
    Sections world;
    world.objects = std::string(41, '9');
    EXPECT_EQ(
        read(world.text()).refusal().reason,
        "the object count must be 0 to 800 (the object table holds 800), found " + std::string(40, '9') + "\u2026");
    // Exactly 40 bytes is the longest word given whole, with no mark.
    world.objects = std::string(40, '9');
    EXPECT_EQ(read(world.text()).refusal().reason,
              "the object count must be 0 to 800 (the object table holds 800), found " + std::string(40, '9'));
    // The cut applies to a word that is no number as well.
    world.objects = std::string(41, 'x');
    EXPECT_EQ(read(world.text()).refusal().found, std::string(40, 'x') + "\u2026");
}

TEST(WorldFile, AFileOverTheLimitIsRefusedWhereTheLimitIsPassed) {
    Sections world;
    const std::string text = world.text();
    // Spaces after the last line end fill the file to exactly the limit, which is still accepted.
    EXPECT_TRUE(read(text + std::string(maxWorldFileBytes - text.size(), ' ')).ok());
    const WorldFile file = read(text + std::string(maxWorldFileBytes - text.size() + 1, ' '));
    EXPECT_EQ(file.refusal().line, 6);
    EXPECT_EQ(file.refusal().column, static_cast<int64_t>(maxWorldFileBytes - text.size()) + 1);
    EXPECT_EQ(file.refusal().reason, "the file is larger than 1048576 bytes, the most a world file may hold");
}

TEST(WorldFile, AReadErrorIsTheReasonNotTheWorldsEnd) {
    // The text stops after the first of two dials, where a plain end of file would be reported as
    // a missing number.
    testing::FailingSource source("2 0 0 1 2");
    const WorldFile file = readWorldFile(source);
    // Searching back from position 0 matches only at the start; the rest of the message is left
    // open.
    EXPECT_EQ(file.refusal().reason.rfind("cannot read the file: ", 0), 0u) << file.refusal().reason;
}

}  // namespace
}  // namespace tarnwick
