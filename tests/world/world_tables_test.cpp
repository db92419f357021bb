/*
 * Loads worlds into WorldTables in two phases that share one WorldReader, and checks the records,
 * the display and how far the stream was read. loadDialsAndPalette comes first; then
 * sizeWorldTables makes room and loadShapes fills in vertices, faces and objects, printing each
 * face number. The built-in world shows the values expected, and short made-up streams show where
 * loading stops when something does not fit.
 */
#include "world/world_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "world/world_data.h"
#include "world/world_reader.h"

namespace tarnwick {
namespace {

// Four dials take 1 + 4 * 4 = 17 values, and fifteen palette entries take 1 + 15 = 16.
constexpr int sectionTwoEnd = 17 + 16;  // dials and palette

struct Loaded {
    std::unique_ptr<RasterDisplay> display = std::make_unique<RasterDisplay>();
    WorldTables world;
};

TEST(WorldTables, FirstPhaseLoadsDialsAndAppliesThePalette) {
    Loaded l;
    l.display->setMode();
    l.display->setPalette(0, 5);  // loading must leave attribute 0 alone
    WorldReader reader;
    loadDialsAndPalette(reader, l.world, *l.display);

    EXPECT_EQ(reader.position(), sectionTwoEnd);
    EXPECT_EQ(reader.next(), 31);  // the vertex count comes next

    ASSERT_EQ(l.world.dialCount, 4);
    struct DialCase {
        int16_t centreX, centreY, radius, colour;
    };
    constexpr DialCase dials[] = {{100, 180, 19, 2}, {150, 180, 19, 2}, {200, 185, 10, 3}, {230, 185, 10, 3}};
    // The table's records are numbered from 1, while the expected array starts at 0. Record 5 is
    // past the last dial and stays zero.
    for (int i = 1; i <= 4; ++i) {
        const DialSpec& d = l.world.dials[i];
        const DialCase& e = dials[i - 1];
        EXPECT_EQ(d.centreX, e.centreX) << i;
        EXPECT_EQ(d.centreY, e.centreY) << i;
        EXPECT_EQ(d.radius, e.radius) << i;
        EXPECT_EQ(d.colour, e.colour) << i;
    }
    EXPECT_EQ(l.world.dials[5].radius, 0);

    const Palette expected = {5, 1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12, 9, 2, 0};
    EXPECT_EQ(l.display->palette(), expected);
}

// Runs the whole load in the order it needs: the reader must be past the dials and palette before
// loadShapes continues from it, and the tables must have their size before shapes are stored in
// them.
struct FullyLoaded : Loaded {
    WorldReader reader;
    FullyLoaded() {
        display->setMode();
        loadDialsAndPalette(reader, world, *display);
        sizeWorldTables(world);
        loadShapes(reader, world, *display);
    }
};

TEST(WorldTables, LoadingConsumesTheWholeStream) {
    FullyLoaded l;
    EXPECT_EQ(l.reader.position(), worldDataLength);
    EXPECT_TRUE(l.reader.atEnd());
    EXPECT_EQ(l.world.vertexCount, 31);
    EXPECT_EQ(l.world.faceDefCount, 9);
    EXPECT_EQ(l.world.objectCount, 19);
    // The table is sized for the capacity and not for the 31 vertices read, with one slot more
    // because numbering starts at 1.
    EXPECT_EQ(l.world.vertices.size(), tableCapacity + 1u);
}

TEST(WorldTables, RecordsHoldTheirValuesAndZerosBeyondTheirCounts) {
    FullyLoaded l;
    const WorldTables& w = l.world;

    EXPECT_EQ(w.vertices[19].x, -500);
    EXPECT_EQ(w.vertices[19].y, -50);
    EXPECT_EQ(w.vertices[19].z, -500);
    EXPECT_EQ(w.vertices[32].y, 0);

    const FaceDef& top = w.faceDefs[1];
    EXPECT_EQ(top.cornerCount, 4);
    // Entries 1 to 4 are the corners, and the two after them are the normal's base and tip.
    const std::vector<int16_t> entries(top.entries.begin() + 1, top.entries.begin() + 7);
    EXPECT_EQ(entries, (std::vector<int16_t>{5, 6, 7, 8, 17, 18}));
    EXPECT_EQ(top.normalBase(), 17);
    EXPECT_EQ(top.normalTip(), 18);
    EXPECT_EQ(top.colour, 7);
    EXPECT_EQ(w.faceDefs[9].normalTip(), 31);
    // Face 6 has three corners and a normal pair, which fill entries 1 to 5, so zeros start at 6.
    for (int j = 6; j < faceEntrySlots; ++j) EXPECT_EQ(w.faceDefs[6].entries[j], 0) << j;
    EXPECT_EQ(top.entries[0], 0);

    const WorldObject& cube = w.objects[1];
    EXPECT_EQ(cube.y, 50);
    EXPECT_EQ(cube.faceCount, 5);
    // The squared radius is 3 size^2: 3 * 50^2 = 7500 here, and 3 * 300^2 = 270000 for the pyramid
    // below.
    EXPECT_EQ(cube.radiusSq, 7500);

    const WorldObject& pyramid = w.objects[15];
    EXPECT_EQ(pyramid.x, 600);
    EXPECT_EQ(pyramid.z, 1800);
    EXPECT_EQ(pyramid.faceCount, 4);
    const std::vector<int16_t> faces(pyramid.faceIndex.begin() + 1, pyramid.faceIndex.end());
    EXPECT_EQ(faces, (std::vector<int16_t>{6, 7, 8, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pyramid.radiusSq, 270000);
    EXPECT_EQ(w.objects[20].faceCount, 0);
    EXPECT_EQ(w.objects[0].radiusSq, 0);
}

// The printout compared against the same numbers printed on a display of
// its own: the page shows the lines left after the scrolling.
void printFaceNumbers(RasterDisplay& display, std::initializer_list<std::string_view> objects) {
    for (std::string_view faces : objects) {
        for (char f : faces) display.printLine(static_cast<int16_t>(f - '0'));
    }
}

TEST(WorldTables, PrintsEachFaceNumberAsItIsRead) {
    // A stream cut off after object 1's face numbers: the five lines are on
    // the page before the missing size stops loading.
    const std::span<const int32_t> all = worldData();
    // Starting after the palette, the parts are the vertices with their count (1 + 31 * 3 = 94),
    // the faces with theirs (69), the object count, object 1's position and face count (4), and
    // its five face numbers. Its size would be next.
    const std::span<const int32_t> cut = all.subspan(sectionTwoEnd, 94 + 69 + 1 + 4 + 5);
    Loaded l;
    l.display->setMode();
    sizeWorldTables(l.world);
    WorldReader reader(cut);
    EXPECT_THROW(loadShapes(reader, l.world, *l.display), IllegalFunctionCall);

    auto expected = std::make_unique<RasterDisplay>();
    expected->setMode();
    printFaceNumbers(*expected, {"12345"});
    EXPECT_EQ(l.display->drawing(), expected->drawing());
    EXPECT_EQ(l.display->cursorRow(), 6);
}

TEST(WorldTables, PrintsEightyThreeLinesObjectByObject) {
    FullyLoaded l;
    auto expected = std::make_unique<RasterDisplay>();
    expected->setMode();
    // One string stands for each of the 19 objects and one digit for each line: fourteen objects
    // give 63 lines and the last five give 20, which makes 83.
    printFaceNumbers(*expected, {"12345", "12345", "2345", "12345", "2345", "2345", "2345", "12345", "12345", "12345",
                                 "2345", "2345", "2345", "12345", "6789", "6789", "6789", "6789", "6789"});
    EXPECT_EQ(l.display->drawing(), expected->drawing());
    EXPECT_EQ(l.display->cursorRow(), expected->cursorRow());
}

// Streams that do not fit the tables stop loading instead of writing past
// a table or leaving a reference to a record that does not exist.
TEST(WorldTables, RefusesStreamsThatDoNotFit) {
    // stopsAfter: the values read when loading stops, the offending one last.
    struct Case {
        const char* what;
        std::vector<int32_t> shapes;
        int stopsAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"too many vertices", {801, 0, 0, 0}, 1},
        {"too many face definitions", {0, 801, 0}, 2},
        {"too many objects", {0, 0, 801, 0}, 3},
        {"too many corners", {1, 0, 0, 0, 1, 19, 1}, 6},
        {"negative corner count", {1, 0, 0, 0, 1, -1, 1}, 6},
        {"corner naming no vertex", {1, 0, 0, 0, 1, 1, 2, 1, 1, 7, 0}, 7},
        {"too many faces on an object", {1, 0, 0, 0, 1, 1, 1, 1, 1, 7, 1, 0, 0, 0, 11, 1}, 15},
        {"face naming no definition", {1, 0, 0, 0, 1, 1, 1, 1, 1, 7, 1, 0, 0, 0, 1, 2, 50}, 16},
        {"16-bit field given a wider number", {1, 0, 0, 0, 0, 1, 40000, 0, 0, 0, 50}, 7},
        {"stream ending early", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 10},
    };
    // clang-format on
    for (const Case& c : cases) {
        Loaded l;
        sizeWorldTables(l.world);
        WorldReader reader(c.shapes);
        EXPECT_THROW(loadShapes(reader, l.world, *l.display), IllegalFunctionCall) << c.what;
        // For the face that names no definition, 5 values lead up to the face, 5 define it, and 6
        // run from the object count to the bad number 2, so 16 are read. The stream that ends
        // early has no offending value: all 10 are read before the throw.
        EXPECT_EQ(reader.position(), c.stopsAfter) << c.what;
    }

    // Sixteen palette entries: the display refuses attribute 16 once its
    // value has been read.
    const std::vector<int32_t> dials = {11, 0};
    const std::vector<int32_t> palette = {0, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    for (const std::vector<int32_t>& stream : {dials, palette}) {
        Loaded l;
        l.display->setMode();
        WorldReader reader(stream);
        EXPECT_THROW(loadDialsAndPalette(reader, l.world, *l.display), IllegalFunctionCall);
        // Eleven dials are refused at the count itself. In the other stream a dial count of 0
        // passes, and the two counts and sixteen colours make 18 values read.
        EXPECT_EQ(reader.position(), stream == dials ? 1 : 18);
    }
}

}  // namespace
}  // namespace tarnwick
