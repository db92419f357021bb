/*
 * Checks the map of a world seen from above, both in memory and as the PNG file the tool writes.
 * The in-memory tests draw the built-in world or one loaded from a short text, turn world
 * positions into pixels through the map's own view and compare the colours there. The tool tests
 * run --world-map in a temporary folder and compare the decoded file with a map drawn in-process
 * from the same world and flight. They also check the status, the message and what is left behind
 * when a run is refused or cannot write.
 */
#include "replay/world_map.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/byte_source.h"
#include "hosts/shared/world_identity.h"
#include "replay/replay_run.h"
#include "replay_tool_test.h"
#include "support/temp_folder.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;

// The nearest pixel to a world position. Nothing here keeps it inside the map, so a caller with a
// far position must compare it with the view's width or height before reading a pixel.
int columnOf(const WorldMap& map, double x) { return static_cast<int>(std::lround(map.view.column(x))); }
int rowOf(const WorldMap& map, double z) { return static_cast<int>(std::lround(map.view.row(z))); }
uint32_t colourAt(const WorldMap& map, double x, double z) { return map.at(columnOf(map, x), rowOf(map, z)); }

// Two flat squares of edge 200: attribute 2, which the palette makes light
// red, at POS1, and attribute 9, which it leaves light blue, at POS2.
std::string squaresWorld(const std::string& first, const std::string& second) {
    // In order: two dials of four numbers each; two palette entries, 4 for attribute 1 and 12 for
    // attribute 2; six vertices, the last two giving a normal along +y; two faces, alike but for
    // the colour at the end; two objects, each with a position, one face and size 10. Both faces
    // use vertices 1 to 4, 100 either way from the object's centre.
    return "2  100 180 19 2  150 180 19 2\n"
           "2  4 12\n"
           "6  -100 0 -100  100 0 -100  100 0 100  -100 0 100  0 0 0  0 10 0\n"
           "2  4 1 2 3 4 5 6 2  4 1 2 3 4 5 6 9\n"
           "2  " +
           first + " 1 1 10  " + second + " 1 2 10\n";
}

LoadedWorld worldOf(const std::string& text) {
    MemorySource source(text);
    LoadedWorld world;
    std::string error;
    // EXPECT, since ASSERT cannot be used in a function that returns a value: a refused text fails
    // the test, but the world is still returned.
    EXPECT_TRUE(loadWorld(source, "test.world", world, error)) << error;
    return world;
}

TEST(WorldMap, TheBuiltInWorldShowsEachOutlineInItsColourWhereItLies) {
    // A default LoadedWorld stands for the built-in world, and the empty list for no track.
    const WorldMap map = drawWorldMap(LoadedWorld{}, {});
    EXPECT_EQ(std::max(map.view.width, map.view.height), mapLongSide);
    EXPECT_GE(std::min(map.view.width, map.view.height), mapShortSide);
    struct Case {
        const char* what;
        double x, z;
        uint32_t colour;
    };
    // clang-format off
    const Case cases[] = {
        // The cube at the origin: its top (attribute 7, light grey) hides
        // the sides (attribute 8, dark grey) that lie on its edges.
        {"the first cube's top",        50,    0,   0xAAAAAA},
        // The tower at (0, 400): four cubes, the top one's lid over all.
        {"the tower's top",             50,  400,   0xAAAAAA},
        // The pyramid at (600, 1800): its base's near edge, attribute 2.
        {"a pyramid's base",           600, 1300,   0x00AA00},
        {"the start",                -1000,  400,   mapStart},
        {"nothing",                   2500, -1500,  mapBackground},
        {"nothing between the cubes",  100,  200,   mapBackground},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(colourAt(map, c.x, c.z), c.colour);
    }
    // The start's line points along heading 90, to +x: right of the
    // centre, not left of it.
    const int startColumn = columnOf(map, -1000), startRow = rowOf(map, 400);
    // Fourteen pixels out is on the line to the right but not on the other two sides tried, so a
    // line drawn the wrong way, or both ways, fails.
    EXPECT_EQ(map.at(startColumn + 14, startRow), mapStart);
    EXPECT_NE(map.at(startColumn - 14, startRow), mapStart);
    EXPECT_NE(map.at(startColumn, startRow - 14), mapStart);
    // Far from the seam: none of it shows.
    EXPECT_EQ(std::count(map.pixels.begin(), map.pixels.end(), mapSeam), 0);
}

TEST(WorldMap, APaletteColoursTheAttributesItSetsAndLeavesTheRestAsTheDisplayHasThem) {
    const WorldMap map = drawWorldMap(worldOf(squaresWorld("0 0 0", "1000 0 0")), {});
    // The squares reach 100 either way, so these are the midpoints of their right edges, at 100
    // and at 1000 + 100; x 700 lies between the squares, clear of both.
    EXPECT_EQ(colourAt(map, 100, 0), 0xFF5555u);   // attribute 2 -> colour 12
    EXPECT_EQ(colourAt(map, 1100, 0), 0x5555FFu);  // attribute 9, unset -> 9
    EXPECT_EQ(colourAt(map, 700, 50), mapBackground);
}

// The share of a line of pixels that shows the seam: its dashes cover
// most of it.
double seamShare(const WorldMap& map, int column, int row) {
    int seam = 0;
    // A column of 0 or more picks that column, top to bottom, and a negative one picks the row.
    // The caller passes -1 for the one it does not want.
    const int length = column >= 0 ? map.view.height : map.view.width;
    for (int i = 0; i < length; ++i) seam += map.at(column >= 0 ? column : i, column >= 0 ? i : row) == mapSeam;
    return static_cast<double>(seam) / length;
}

TEST(WorldMap, AWorldOutByTheSeamShowsTheSeamWhereTheMapReachesIt) {
    struct Case {
        int x1, z1, x2, z2;  // the squares' positions
        bool xSeam, zSeam;   // whether x = +-32768 and z = +-32768 show
    };
    const Case cases[] = {
        {32500, 32500, 32600, 32000, true, true},
        {-32600, 0, -32000, 300, true, false},
        {0, -32600, 300, -32000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        const auto position = [](int x, int z) { return std::to_string(x) + " 0 " + std::to_string(z); };
        const WorldMap map = drawWorldMap(worldOf(squaresWorld(position(c.x1, c.z1), position(c.x2, c.z2))), {});
        double xShare = 0, zShare = 0;
        // One seam has two coordinates, -32768 and 32768, and the map may reach either or neither.
        // A line off the map is skipped, leaving its share at 0, and the larger share is kept.
        for (const int at : {-32768, 32768}) {
            const int column = columnOf(map, at), row = rowOf(map, at);
            if (column >= 0 && column < map.view.width) xShare = std::max(xShare, seamShare(map, column, -1));
            if (row >= 0 && row < map.view.height) zShare = std::max(zShare, seamShare(map, -1, row));
        }
        EXPECT_EQ(xShare > 0.5, c.xSeam) << xShare;
        EXPECT_EQ(zShare > 0.5, c.zSeam) << zShare;
        // A shape by the seam is drawn where it is.
        EXPECT_EQ(colourAt(map, c.x1 - 100, c.z1), 0xFF5555u);
    }
}

TEST(WorldMap, ATrackOverTheSeamIsDrawnOnBothSidesAndNeverAcrossTheMap) {
    struct Case {
        const char* what;
        std::vector<TrackPoint> track;
        bool alongX;
    };
    // The step from the second point to the third crosses the seam: 32740 to -32766 is 28 up to it
    // and 2 past it, 30 in all, though the numbers differ by 65506.
    const Case cases[] = {
        {"over x", {{32000, 400}, {32740, 400}, {-32766, 400}, {-32000, 400}}, true},
        {"over z", {{-1000, -32000}, {-1000, -32750}, {-1000, 32760}, {-1000, 32000}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldMap map = drawWorldMap(LoadedWorld{}, c.track);
        const auto at = [&](int along) { return c.alongX ? colourAt(map, along, 400) : colourAt(map, -1000, along); };
        EXPECT_EQ(at(32400), mapTrack);
        EXPECT_EQ(at(-32400), mapTrack);
        int across = 0;
        // Samples the middle of the map along the track's own line, 1201 points 50 apart. A stroke
        // drawn straight from one side of the seam to the other would hit them.
        for (int along = -30000; along <= 30000; along += 50) across += at(along) == mapTrack;
        EXPECT_EQ(across, 0);
    }
}

// A PNG as 0xRRGGBB pixels and its size; empty when it cannot be read.
std::vector<uint32_t> pngPixels(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format must be set before the size is taken: it makes libpng convert the file's pixels
    // to RGB and PNG_IMAGE_SIZE count three bytes for each. The row stride of 0 passed below means
    // rows packed without gaps.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return pixels;
}

class WorldMapToolTest : public testing::ReplayToolTest {};

// Up over the cubes, forward over them, and a turn to the right.
constexpr const char* flight = "60 75 75 A\n40 75 0 -\n100 150 75 -\n";

TEST_F(WorldMapToolTest, TheFileIsTheMapWithTheFlightsTrackOverTheWorld) {
    const std::string script = write("flight.txt", flight);
    const fs::path png = dir / "map.png";
    ASSERT_EQ(run({"--world-map", png.string(), script}), 0) << errorText;
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(errorText.empty()) << errorText;

    // The same flight is flown and drawn here without the tool, so a difference must come from the
    // way between the tool's arguments and its file.
    ParseResult parsed = parseScript(std::string_view(flight), "flight");
    std::vector<TrackPoint> track;
    std::ostringstream errors;
    ASSERT_EQ(flyTrack(parsed.script, LoadedWorld{}, track, errors), 0);
    const WorldMap map = drawWorldMap(LoadedWorld{}, track);
    int width = 0, height = 0;
    EXPECT_TRUE(pngPixels(png, width, height) == map.pixels);
    EXPECT_EQ(width, map.view.width);
    EXPECT_EQ(height, map.view.height);

    // The track leaves the start, passes and ends where it was flown.
    ASSERT_GT(track.size(), 40u);
    EXPECT_EQ(track.front(), (TrackPoint{-1000, 400}));
    for (const size_t at : {track.size() / 2, track.size() - 1}) {
        EXPECT_EQ(colourAt(map, track[at].posX, track[at].posZ), mapTrack) << at;
    }
    // Without a script, the world alone.
    ASSERT_EQ(run({"--world-map", png.string()}), 0) << errorText;
    EXPECT_TRUE(pngPixels(png, width, height) == drawWorldMap(LoadedWorld{}, {}).pixels);
}

TEST_F(WorldMapToolTest, TheMapIsOfTheWorldGivenAndAFlightOfAnotherIsRefused) {
    const std::string squares = squaresWorld("0 0 0", "1000 0 0");
    const std::string worldPath = write("squares.world", squares);
    const fs::path png = dir / "map.png";
    ASSERT_EQ(run({"--world", worldPath, "--world-map", png.string()}), 0) << errorText;
    int width = 0, height = 0;
    EXPECT_TRUE(pngPixels(png, width, height) == drawWorldMap(worldOf(squares), {}).pixels);

    // A recording flown in the squares' world draws no map in the built-in one.
    fs::remove(png);
    const std::string recording =
        write("recording.txt", "# tarnwick\n" + worldLine(worldOf(squares).identity) + "\n10 75 75 -\n");
    EXPECT_EQ(run({"--world-map", png.string(), recording}), 2);
    EXPECT_NE(errorText.find("the flight was flown in the world \"test\""), std::string::npos) << errorText;
    EXPECT_EQ(run({"--world-map", png.string(), write("bad.txt", "10 75 75 -\n1 75 300 -\n")}), 2);
    EXPECT_EQ(errorText, (dir / "bad.txt").string() + ":2: AXIS1 must be 0 to 255, found \"300\"\n");
    EXPECT_EQ(run({"--world", write("bad.world", "2 1 2 3\n"), "--world-map", png.string()}), 2);
    EXPECT_EQ(errorText.rfind((dir / "bad.world").string() + ":2:1: ", 0), 0u) << errorText;
    EXPECT_FALSE(fs::exists(png));
    // The recording refused above is drawn once its world is given, and --world may come after
    // --world-map.
    EXPECT_EQ(run({"--world-map", png.string(), recording, "--world", worldPath}), 0) << errorText;
}

TEST_F(WorldMapToolTest, AMapThatCannotBeWrittenIsStatusThreeAndLeavesNothing) {
    const std::string script = write("flight.txt", flight);
    const std::string missing = (dir / "missing" / "map.png").string();
    EXPECT_EQ(run({"--world-map", missing, script}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write " + missing + ": No such file or directory\n");
    EXPECT_EQ(run({"--world-map", dir.string()}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write " + dir.string() + ": Is a directory\n");
    // On Linux /dev/full can be opened but fails each write as a full disk does. It must still be
    // a character device afterwards: clearing up after a failed write may not remove or replace
    // it.
    EXPECT_EQ(run({"--world-map", "/dev/full"}), 3);
    EXPECT_EQ(errorText, "tarnwick-replay: cannot write /dev/full: No space left on device\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(WorldMapToolTest, AMapGoesWithNothingElseAFlightMakes) {
    const std::string script = write("flight.txt", flight);
    const std::string png = (dir / "map.png").string();
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // clang-format off
    const Case cases[] = {
        {{"--world-map", png, script, "--trace"}, "--trace"},
        {{"--world-map", png, script, "--dump", "1", "--out", dir.string()}, "--dump"},
        {{"--world-map", png, script, "--bench"}, "--bench"},
        {{"--world-map", png, script, "--gif", (dir / "a.gif").string()}, "--gif"},
        {{"--world-map", png, script, "--link", "https://example.org/"}, "--link"},
        {{"--world-map", png, "--print-world"}, "--print-world"},
        {{"--world-map", png, "--world-map", png}, "--world-map"},
        {{"--world-map"}, "--world-map"},
        {{"--world-map", ""}, "--world-map"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        expectRefusedNaming(c.args, c.named);
        // The one entry is flight.txt, written before the loop: a refused run may leave no map,
        // GIF or dumped frame.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
}

}  // namespace
}  // namespace tarnwick::replay
