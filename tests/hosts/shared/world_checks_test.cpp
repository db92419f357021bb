/*
 * Loads worlds that each break a rule and compares the message that loading gives, word for word,
 * with the expected one. PrintedWorld writes out the text of a world, which a case then changes by
 * setting, adding or removing records; messagesOf loads that text from memory and returns what was
 * told. The table test covers both refusals, which stop the world from loading, and warnings,
 * which let it load. The last test turns this round: faces that come near a limit or have a
 * concave outline must load without any message.
 */
#include "hosts/shared/world_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/shared/loaded_world.h"
#include "support/printed_world.h"

namespace tarnwick {
namespace {

using testing::PrintedWorld;

// Every message loading the world gives, refusals and warnings alike.
std::vector<WorldMessage> messagesOf(const std::string& text, bool& loaded) {
    // The world is read from memory, so no file is needed; the name given to loadWorld below is
    // what each message starts with.
    MemorySource source(text);
    LoadedWorld world;
    std::string error;
    loaded = loadWorld(source, "w.world", world, error);
    // The messages are taken from the world even when loading was refused, so a refusal has to be
    // recorded there too. The error string is not passed on.
    return world.messages;
}

// Square shapes in the plane y = 0 to build faces from: vertex 32 on.
//   32 (0, 0, 0)   33 (300, 0, 0)   34 (300, 0, 300)   35 (0, 0, 300)
//   36 (200, 0, 300)  37 (200, 0, 100)  38 (100, 0, 100)  39 (100, 0, 300)
//   40 (150, 0, 50), inside the square's lower part; 41 (150, 10, 50) above it
//   42 (150, 0, 200), in the U's notch; 43 (150, 0, 0), on the lower side
//   44 (150, 20, 150), off the plane; 45 (300, 30, 300), a corner raised
//   46 (150, 0, 150), where a bow tie's sides cross; 47 (50, 0, 150), in
//   its left half
const std::vector<std::string> squareVertices = {
    "0 0 0",    "300 0 0",   "300 0 300", "0 0 300", "200 0 300",  "200 0 100",  "100 0 100", "100 0 300",
    "150 0 50", "150 10 50", "150 0 200", "150 0 0", "150 20 150", "300 30 300", "150 0 150", "50 0 150",
};

// One way to break a rule. The world must be wrong in that one respect only, since the loop
// accepts exactly one message for it.
struct Check {
    const char* rule;
    std::string face;  // face 10, in the plane y = 0; or empty
    PrintedWorld world;
    // Given to lineOf to find the line the message must name. It is the record at fault, which
    // need not be the one the case changed: a moved vertex is told at the face that uses it.
    const char* record;  // where it is told
    // True where the world must not load; false for a warning, which also puts "warning: " before
    // the reason.
    bool refusal;
    std::string reason;
};

// Adds the shared vertices and one face to the printed world, where they become vertices 32 to 47
// and face 10. A face's text is its corner count, its corners, then the base and tip of its normal
// and a last number: "3  32 43 33  40 41  8" is a triangle on 32, 43 and 33 with its normal from
// 40 to 41.
PrintedWorld withFace(const std::string& face) {
    PrintedWorld world;
    world.add("vertices", squareVertices).add("faces", {face});
    return world;
}

// The numbers in the reasons follow from the records. Dial 4 at (230, 185) with radius 12 spans x
// 218 to 242, past the panel's 240. Size 50 gives a sphere of radius 50 times the square root of
// 3, or 86.6, and the start is only 80 from its centre. The square's diagonal is 424.3, so 1% of
// its span allows 4.2 off the plane. The three bow ties share one outline and differ only in where
// the normal base lies, which changes the consequence told.
TEST(WorldChecks, EachRuleIsToldAtItsRecordWithWhatItDoes) {
    // clang-format off
    const std::vector<Check> cases = {
        {"a corner twice, enclosing nothing", "", withFace("3  32 32 33  40 41  8"), "face 10", true,
         "face 10's corners 1 and 2 are the same vertex (32): the face encloses no area, so its fill from the normal base would run over the whole picture"},
        {"a corner twice, through the base", "", withFace("3  32 43 43  43 41  8"), "face 10", true,
         "face 10's corners 2 and 3 are the same vertex (43): the face encloses no area, and is drawn as a line through its normal base, never filled"},
        {"a corner twice around the base", "", withFace("5  32 33 34 34 35  40 41  8"), "face 10", true,
         "face 10's corners 3 and 4 are the same vertex (34): the face still fills, but a corner given twice is most likely a slip for another vertex"},
        {"two vertices at one point", "", withFace("5  32 33 34 35 43  40 41  8").set("vertex 43", "0 0 300"), "face 10", true,
         "face 10's corners 4 and 5 are the same point: vertices 35 and 43 both lie at (0, 0, 300): the face still fills, but a corner given twice is most likely a slip for another vertex"},
        {"on one line", "", withFace("3  32 43 33  40 41  8"), "face 10", true,
         "face 10's corners all lie on one line: the face encloses no area, so its fill from the normal base would run over the whole picture"},
        {"a bow tie", "", withFace("4  32 34 33 35  47 41  8"), "face 10", true,
         "face 10's sides from corner 1 to 2 and from corner 3 to 4 cross (a bow tie): its fill from the normal base would cover only the part of the face around it"},
        {"a bow tie, its base between its halves", "", withFace("4  32 34 33 35  40 41  8"), "face 10", true,
         "face 10's sides from corner 1 to 2 and from corner 3 to 4 cross (a bow tie): its normal base lies outside its outline, so its fill from the normal base would run over the whole picture"},
        {"a bow tie through its base", "", withFace("4  32 34 33 35  46 41  8"), "face 10", true,
         "face 10's sides from corner 1 to 2 and from corner 3 to 4 cross (a bow tie): its normal base lies on its outline, so the face is left unfilled, or, where the fill starts just outside, it runs over the whole picture"},
        {"a corner on a side", "", withFace("5  32 33 34 43 35  47 41  8"), "face 10", true,
         "face 10's sides from corner 1 to 2 and from corner 3 to 4 meet: its fill from the normal base would cover only the part of the face around it"},
        {"a spike", "", withFace("5  32 33 34 37 36  40 41  8").set("vertex 37", "300 0 200"), "face 10", true,
         "face 10's sides from corner 2 to 3 and from corner 3 to 4 run back along each other: its fill from the normal base would cover only the part of the face around it"},
        {"a base in the notch", "", withFace("8  32 33 34 36 37 38 39 35  42 41  8"), "face 10", true,
         "face 10's normal base (vertex 42) lies outside the face: its fill would start outside the outline and run over the whole picture"},
        {"a base on a side", "", withFace("4  32 33 34 35  43 41  8"), "face 10", true,
         "face 10's normal base (vertex 43) lies on its outline, on its side from corner 1 to 2: the face is left unfilled, or, where the fill starts just outside the outline, it runs over the whole picture"},
        {"a base at a corner", "", withFace("4  32 33 34 35  33 41  8"), "face 10", true,
         "face 10's normal base is its corner 2 (vertex 33), on its outline: the face is left unfilled, or, where the fill starts just outside the outline, it runs over the whole picture"},
        {"a base off the plane", "", withFace("4  32 33 34 35  44 41  8"), "face 10", true,
         "face 10's normal base (vertex 44) lies 20.0 units off the face's plane, more than the 4.2 allowed: seen at a slant, its fill can start outside the outline, and run over the whole picture"},
        {"not flat", "", withFace("4  32 33 45 35  40 41  8"), "face 10", false,
         "face 10's corners are not in one plane: corner 1 lies 7.5 units off it, more than the 4.3 allowed (1 unit or 1% of the face's span, the larger): its normal pair can be square to only part of it, so it may show when turned away or hide when turned to the eye"},
        {"a short palette", "", PrintedWorld().set("palette entries", "12").remove("attribute 13", 1).remove("attribute 14", 1).remove("attribute 15", 1), "palette entries", false,
         "the palette sets attributes 1 to 12 of the 15: 13 to 15 keep the display's own colours, so 15 stays white, and the title's words, written in it, stay in the panel for the whole flight"},
        {"a dial off the panel", "", PrintedWorld().set("dial 4", "230 185 12 3"), "dial 4", false,
         "dial 4 reaches outside the panel (x 80 to 240, y 160 to 199): it spans x 218 to 242 and y 173 to 197, and what lies outside the panel is gone from the first frame on"},
        {"a dial of radius 0", "", PrintedWorld().set("dial 2", "150 180 0 2"), "dial 2", false,
         "dial 2's radius is 0, below 1: its rim shrinks to its centre, and its ticks make a ring 4 pixels out, and the heading needle has no length"},
        {"a dial of negative radius", "", PrintedWorld().set("dial 1", "100 180 -15 2"), "dial 1", false,
         "dial 1's radius is -15, below 1: its ticks are drawn outside its rim, not inside"},
        {"a normal into its object", "", PrintedWorld().add("vertices", {"40 0 0"}).set("face 2", "4  1 2 6 5  13 32  8"), "face 2", false,
         "face 2's normal points into object 1 (its tip is on the side of the face where the whole object lies): the face shows only while it is turned away from the eye, seen through the object"},
        {"the start in a sphere", "", PrintedWorld().set("object 5", "-1000 150 480  4  2 3 4 5  50"), "object 5", false,
         "object 5's collision sphere (radius 86.6, from its size 50) holds the start position (-1000, 150, 400): the helicopter is bounced back in every frame, and can never move"},
        {"the start in a sphere across the seam", "", PrintedWorld().set("object 5", "31000 150 400  4  2 3 4 5  20000"), "object 5", false,
         "object 5's collision sphere (radius 34641.0, from its size 20000) holds the start position (-1000, 150, 400): the helicopter is bounced back in every frame, and can never move"},
    };
    // clang-format on
    for (const Check& check : cases) {
        // Names the case in any failure below, as all cases share the same lines of code.
        SCOPED_TRACE(check.rule);
        bool loaded = false;
        const std::vector<WorldMessage> messages = messagesOf(check.world.text(), loaded);
        // A warning must leave the world loaded; only a refusal may stop it.
        EXPECT_EQ(loaded, !check.refusal);
        EXPECT_EQ(messages.size(), 1u);
        // With another count there is no single message to compare, and with none messages[0]
        // would not exist. The texts are printed instead, and the remaining cases still run.
        if (messages.size() != 1) {
            for (const WorldMessage& message : messages) ADD_FAILURE() << message.text;
            continue;
        }
        EXPECT_EQ(messages[0].refusal, check.refusal);
        // The line number is looked up in the same world that was loaded, so adding or removing
        // records in a case needs no change here. The column is 1 for each of these rules.
        EXPECT_EQ(messages[0].text, "w.world:" + std::to_string(check.world.lineOf(check.record)) +
                                        ":1: " + (check.refusal ? "" : "warning: ") + check.reason);
    }
}

// Guards against checks that are too strict: not even a warning may be given here. The U is the
// outline refused in the table when its base is vertex 42, in the notch; with vertex 40 as base it
// must pass.
TEST(WorldChecks, ConcaveAndFlatEnoughFacesAndOutwardNormalsPass) {
    bool loaded = false;
    // A U with its base in an arm; a square a unit off flat; the built-in
    // world's own faces, normals and dials.
    const PrintedWorld world = withFace("8  32 33 34 36 37 38 39 35  40 41  8");
    EXPECT_TRUE(messagesOf(world.text(), loaded).empty());
    // Checked separately, because an empty list alone would not show that the world loaded. The
    // flag belongs to the call just above, and the next call overwrites it.
    EXPECT_TRUE(loaded);
    PrintedWorld nearlyFlat = withFace("4  32 33 34 35  40 41  8");
    // Raising this corner by 30 puts corners 7.5 off the plane in the table, so raising it by 4
    // puts them about 1 off, well within the 4.2 allowed.
    nearlyFlat.set("vertex 34", "300 4 300");
    EXPECT_TRUE(messagesOf(nearlyFlat.text(), loaded).empty());
    // The unchanged world has to be silent, or the cases in the table would get its messages
    // besides their own.
    EXPECT_TRUE(messagesOf(PrintedWorld().text(), loaded).empty());
}

}  // namespace
}  // namespace tarnwick
