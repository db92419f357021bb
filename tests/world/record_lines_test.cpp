/*
 * Checks that a number left out of a record, or added to it, is traced to that record's own line.
 * The tests edit a printed world or write a text by hand, read it with readWorldFile and look at
 * the list of problems. A slip that puts the reader out of step comes first in that list, ahead of
 * the refusal it leads to; one the reader gets past is a lone warning and the world still loads. A
 * text laid out otherwise, or with too many odd lines, must give no slip.
 */
#include "world/record_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printed_world.h"
#include "world/world_file.h"

namespace tarnwick {
namespace {

using testing::PrintedWorld;

WorldFile read(const std::string& text) {
    MemorySource source(text);
    return readWorldFile(source);
}

// The world is held already damaged. The reason must match whole, the later refusal only from its
// start.
struct Slip {
    const char* what;
    PrintedWorld world;
    const char* record;  // whose line is named
    std::string reason;
    std::string then;  // the refusal it explains, from its start
};

// Numbers are read in order, whatever line they stand on: with vertex 6's z gone, the next line's
// first number takes its place, and the shift runs on until a number breaks a range. The line
// counts show where it began: a face of 4 corners needs 1 + 4 + 2 + 1 = 8 numbers, an object of 4
// faces 3 + 1 + 4 + 1 = 9.
TEST(RecordLines, ANumberLeftOutOrAddedIsNamedAtItsLineBeforeWhatWentWrongAfterIt) {
    // clang-format off
    const std::vector<Slip> cases = {
        {"a vertex's z", PrintedWorld().remove("vertex 6", 3), "vertex 6",
         "vertex 6 holds 2 numbers on its line where the others hold 3: a number may be missing here",
         "face 2's corner count must be 3 to 12"},
        {"a dial's radius", PrintedWorld().remove("dial 2", 3), "dial 2",
         "dial 2 holds 3 numbers on its line where the others hold 4: a number may be missing here",
         "dial 2's colour attribute must be 0 to 15 (one of the display's 16 attributes), found 200"},
        {"a face's corner", PrintedWorld().remove("face 5", 3), "face 5",
         "face 5 holds 7 numbers on its line where its corner count, 4, makes 8: a number may be missing here",
         "face 6's corner count must be 3 to 12"},
        {"an object's size, at the end", PrintedWorld().remove("object 19", 9), "object 19",
         "object 19 holds 8 numbers on its line where its face count, 4, makes 9: a number may be missing here",
         "the file ends where object 19's size should be"},
        {"a number too many", PrintedWorld().set("object 3", "200 50 200  4  2 3 4 5  50 50"), "object 3",
         "object 3 holds 10 numbers on its line where its face count, 4, makes 9: a number may be left over here, "
         "or the count be wrong",
         "object 4's face count must be 0 to 10 (an object lists at most 10), found 200"},
        {"an object cut short of its face count", PrintedWorld().set("object 5", "0 50"), "object 5",
         "object 5 holds 2 numbers on its line where an object holds at least 5: a number may be missing here",
         "object 5's face count must be 0 to 10"},
        {"a count beside a number", PrintedWorld().set("faces", "9 9"), "faces",
         "the face count holds 2 numbers on its line where a count stands alone: a number may be left over here",
         "face 3's corner count must be 3 to 12"},
    };
    // clang-format on
    for (const Slip& slip : cases) {
        SCOPED_TRACE(slip.what);
        const WorldFile file = read(slip.world.text());
        EXPECT_EQ(file.problems.size(), 2u);
        // The checks below index two problems, so a case with any other number is left here and
        // the rest still run.
        if (file.problems.size() != 2) continue;
        const WorldProblem& first = file.problems[0];
        EXPECT_TRUE(first.refuses());
        EXPECT_EQ(first.line, slip.world.lineOf(slip.record));
        EXPECT_EQ(first.column, 1);
        EXPECT_EQ(first.reason, slip.reason);
        EXPECT_TRUE(file.problems[1].refuses());
        EXPECT_EQ(file.problems[1].reason.substr(0, slip.then.size()), slip.then) << file.problems[1].reason;
        // Misread from the slip on, those records are left out.
        for (const FaceRecord& face : file.records.faces) EXPECT_LT(face.place.line, first.line);
        // After a slip among the vertices or faces this allows no objects at all, as their lines
        // come later.
        for (const ObjectRecord& object : file.records.objects) EXPECT_LT(object.place.line, first.line);
    }
}

TEST(RecordLines, ASlipTheWorldStillReadsPastIsAWarningForTheChecksAfterIt) {
    // Face 2's colour left out: it takes face 3's corner count, 4, and face
    // 3 reads as the triangle of its last three corners, around vertex 32.
    PrintedWorld world;
    // Face 3's first 4 goes to face 2 as its colour. The seven numbers left make a whole face (3,
    // then 4 8 7, then 32 16, then 8), so face 4 starts on its own line again and nothing is
    // refused.
    world.add("vertices", {"-50 20 20"}).set("face 3", "4  3 4 8 7  32 16  8").remove("face 2", 8);
    const WorldFile file = read(world.text());
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.problems.size(), 1u);
    const WorldProblem& slip = file.problems[0];
    EXPECT_FALSE(slip.refuses());
    EXPECT_TRUE(slip.slip);
    EXPECT_EQ(slip.line, world.lineOf("face 2"));
    EXPECT_EQ(slip.reason,
              "face 2 holds 7 numbers on its line where its corner count, 4, makes 8: a number may be missing here");
    ASSERT_EQ(file.records.faces.size(), 9u);
    EXPECT_EQ(file.records.faces[2].corners, (std::vector<int64_t>{4, 8, 7}));
}

TEST(RecordLines, AFileThatDoesNotKeepOneRecordALineIsNotJudgedByItsLines) {
    // A section a line, a number missing from the vertices: the refusal is
    // the reader's alone.
    const WorldFile sections =
        read("2  0 0 1 2  0 0 1 2\n1  7\n4  0 0 0  10 0 0  0 0 10  0 10\n1  3 1 2 3 1 4 5\n1  0 0 0 1 1 50\n");
    // The fourth vertex takes the face count, 1, as its z; 3 then reads as the face count and 1 as
    // face 1's corner count, below the least of 3.
    ASSERT_EQ(sections.problems.size(), 1u);
    EXPECT_EQ(sections.problems[0].reason.substr(0, 29), "face 1's corner count must be");

    // Four lines off in a printed world are too many to name one.
    PrintedWorld world;
    for (const char* vertex : {"vertex 3", "vertex 9", "vertex 15", "vertex 21"}) world.remove(vertex, 1);
    const WorldFile file = read(world.text());
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(file.problems.empty());
    for (const WorldProblem& problem : file.problems) EXPECT_FALSE(problem.slip) << problem.reason;

    std::vector<LineWords> lines;
    // No lines at all give no slip.
    EXPECT_FALSE(recordLineSlip(lines));
}

}  // namespace
}  // namespace tarnwick
