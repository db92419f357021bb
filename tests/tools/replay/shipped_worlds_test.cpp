// The worlds shipped in scripts/worlds, each flown by the built tool along
// its flight in scripts/flights, against the trace recorded from the build
// (tests/worlds): a change that moves the helicopter, a bounce or the count
// of faces in view in any frame fails here, naming the first such frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/attributes_and_limits.h"
#include "display/raster_display.h"
#include "hosts/shared/file_source.h"
#include "hosts/shared/loaded_world.h"
#include "support/temp_folder.h"
#include "tools/replay/built_tool.h"
#include "world/world_data.h"
#include "world/world_file.h"
#include "world/world_printing.h"
#include "world/world_reader.h"
#include "world/world_tables.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runShell;

const std::string sourceDir = TARNWICK_SOURCE_DIR;

struct ShippedFlight {
    const char* world;
    const char* flight;
};

constexpr ShippedFlight shippedFlights[] = {
    {"towers", "towers-tour"}, {"slalom", "slalom-run"},    {"limits", "limits-tour"},
    {"valley", "valley-run"},  {"harbour", "harbour-tour"}, {"canyon", "canyon-run"},
};

std::string worldPath(const std::string& world) { return sourceDir + "/scripts/worlds/" + world + ".world"; }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ShippedWorldsTest : public tarnwick::testing::TempFolderTest {
protected:
    // The flight's trace as the built tool prints it.
    std::vector<std::string> flown(const ShippedFlight& shipped) {
        const fs::path out = dir / "trace";
        std::string err;
        const std::string command = "TOOL --world '" + worldPath(shipped.world) + "' --trace '" + sourceDir +
                                    "/scripts/flights/" + shipped.flight + ".txt' >'" + out.string() + "'";
        EXPECT_EQ(runShell(command, dir / "err", err), 0) << err;
        return linesOf(readFile(out));
    }
};

TEST_F(ShippedWorldsTest, EachFlightRetracesItsRecordedTrace) {
    for (const ShippedFlight& shipped : shippedFlights) {
        SCOPED_TRACE(shipped.flight);
        const std::string recordedPath = sourceDir + "/tests/worlds/" + shipped.flight + ".trace";
        const std::vector<std::string> recorded = linesOf(readFile(recordedPath));
        ASSERT_FALSE(recorded.empty()) << "no trace at " << recordedPath;
        const std::vector<std::string> trace = flown(shipped);

        const auto [got, want] = std::mismatch(trace.begin(), trace.end(), recorded.begin(), recorded.end());
        if (got != trace.end() || want != recorded.end()) {
            ADD_FAILURE() << "frame " << (got - trace.begin()) + 1 << " differs from the recorded trace:\n"
                          << "  flown:    " << (got != trace.end() ? *got : "(the flight had ended)") << '\n'
                          << "  recorded: " << (want != recorded.end() ? *want : "(the recording had ended)")
                          << "\n(k posX posY posZ heading turnRate speed climbRate bankAngle pitchAngle "
                             "visibleFaceCount; tests/worlds/README.md says how to record a change that is meant)";
        }
    }
}

// The last field of a trace line: the faces listed for that frame.
int visibleFaces(const std::string& line) { return std::stoi(line.substr(line.rfind(' ') + 1)); }

TEST_F(ShippedWorldsTest, TheLimitsTourStartsWithTheVisibleFaceTableFull) {
    const std::vector<std::string> trace = flown(shippedFlights[2]);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(visibleFaces(trace.front()), visibleFaceLimit) << trace.front();
}

// Nothing a world file's checks find, refusal or warning, in any world that
// comes with the program, nor in the built-in world written out.
TEST(ShippedWorlds, PassEveryCheckWithoutAWarning) {
    for (const ShippedFlight& shipped : shippedFlights) {
        LoadedWorld world;
        std::string error;
        EXPECT_TRUE(loadWorldFile(worldPath(shipped.world), world, error)) << error;
        for (const WorldMessage& message : world.messages) ADD_FAILURE() << message.text;
    }
    const std::string builtIn = commentedWorld(worldData());
    MemorySource source(builtIn);
    LoadedWorld world;
    std::string error;
    EXPECT_TRUE(loadWorld(source, "built-in.world", world, error)) << error;
    for (const WorldMessage& message : world.messages) ADD_FAILURE() << message.text;
}

WorldFile readShipped(const char* world) {
    FileSource source;
    EXPECT_TRUE(source.open(worldPath(world))) << world;
    WorldFile file = readWorldFile(source);
    EXPECT_TRUE(file.ok()) << world << ":" << file.refusal().line << ":" << file.refusal().column << ": "
                           << file.refusal().reason;
    return file;
}

// The printer and the reader walk the same layout: a shipped world written
// out reads back as the same stream.
TEST(ShippedWorlds, EachWrittenOutReadsBackAsTheSameValues) {
    for (const ShippedFlight& shipped : shippedFlights) {
        const WorldFile file = readShipped(shipped.world);
        const std::string text = commentedWorld(file.values);
        MemorySource printed(text);
        EXPECT_EQ(readWorldFile(printed).values, file.values) << shipped.world;
    }
}

// The loader reads the stream by steps of its own, not by the layout the
// reader checks it by: each shipped world loads, to its last value, into the
// tables the reader's records describe.
TEST(ShippedWorlds, EachLoadsIntoTheTablesItsRecordsDescribe) {
    for (const ShippedFlight& shipped : shippedFlights) {
        SCOPED_TRACE(shipped.world);
        const WorldFile file = readShipped(shipped.world);
        const WorldRecords& records = file.records;
        WorldReader reader(file.values);
        const auto display = std::make_unique<RasterDisplay>();
        display->setMode();
        WorldTables tables;
        loadDialsAndPalette(reader, tables, *display);
        sizeWorldTables(tables);
        loadShapes(reader, tables, *display);
        EXPECT_TRUE(reader.atEnd());

        ASSERT_EQ(tables.dialCount, static_cast<int16_t>(records.dials.size()));
        for (size_t i = 0; i < records.dials.size(); ++i) {
            const DialSpec& dial = tables.dials[i + 1];
            EXPECT_EQ(
                (std::vector<int64_t>{dial.centreX, dial.centreY, dial.radius}),
                (std::vector<int64_t>{records.dials[i].centreX, records.dials[i].centreY, records.dials[i].radius}))
                << "dial " << i + 1;
        }
        ASSERT_EQ(tables.vertexCount, static_cast<int16_t>(records.vertices.size()));
        for (size_t v = 0; v < records.vertices.size(); ++v) {
            const ShapeVertex& vertex = tables.vertices[v + 1];
            EXPECT_EQ((std::vector<int64_t>{vertex.x, vertex.y, vertex.z}),
                      (std::vector<int64_t>{records.vertices[v].x, records.vertices[v].y, records.vertices[v].z}))
                << "vertex " << v + 1;
        }
        ASSERT_EQ(tables.faceDefCount, static_cast<int16_t>(records.faces.size()));
        for (size_t f = 0; f < records.faces.size(); ++f) {
            const FaceDef& face = tables.faceDefs[f + 1];
            const FaceRecord& record = records.faces[f];
            std::vector<int64_t> loaded(face.entries.begin() + 1, face.entries.begin() + 1 + face.cornerCount + 2);
            std::vector<int64_t> read = record.corners;
            read.insert(read.end(), {record.normalBase, record.normalTip});
            EXPECT_EQ(loaded, read) << "face " << f + 1;
        }
        ASSERT_EQ(tables.objectCount, static_cast<int16_t>(records.objects.size()));
        for (size_t b = 0; b < records.objects.size(); ++b) {
            const WorldObject& object = tables.objects[b + 1];
            const ObjectRecord& record = records.objects[b];
            EXPECT_EQ((std::vector<int64_t>{object.x, object.y, object.z, object.radiusSq}),
                      (std::vector<int64_t>{record.x, record.y, record.z, 3 * record.size * record.size}))
                << "object " << b + 1;
            EXPECT_EQ(
                std::vector<int64_t>(object.faceIndex.begin() + 1, object.faceIndex.begin() + 1 + object.faceCount),
                record.faces)
                << "object " << b + 1;
        }
    }
}

// What a world holds, counted from its stream.
struct WorldCounts {
    int32_t dials = 0, palette = 0, vertices = 0, faces = 0, objects = 0;
    int32_t listedFaces = 0, mostCorners = 0, mostObjectFaces = 0;
};

WorldCounts countWorld(const std::vector<int32_t>& values) {
    WorldCounts c;
    size_t at = 0;
    const auto next = [&] { return values.at(at++); };
    c.dials = next();
    at += 4 * static_cast<size_t>(c.dials);
    c.palette = next();
    at += static_cast<size_t>(c.palette);
    c.vertices = next();
    at += 3 * static_cast<size_t>(c.vertices);
    c.faces = next();
    for (int32_t f = 0; f < c.faces; ++f) {
        const int32_t corners = next();
        c.mostCorners = std::max(c.mostCorners, corners);
        at += static_cast<size_t>(corners) + 3;
    }
    c.objects = next();
    for (int32_t b = 0; b < c.objects; ++b) {
        at += 3;
        const int32_t listed = next();
        c.listedFaces += listed;
        c.mostObjectFaces = std::max(c.mostObjectFaces, listed);
        at += static_cast<size_t>(listed) + 1;
    }
    EXPECT_EQ(at, values.size());
    return c;
}

// The limits world is only worth its place in the soak and the benchmark
// while every table in it is as full as a world file may make it.
TEST(ShippedLimitsWorld, FillsEveryTableToItsLimit) {
    FileSource source;
    ASSERT_TRUE(source.open(worldPath("limits")));
    const WorldFile file = readWorldFile(source);
    ASSERT_TRUE(file.ok()) << file.refusal().line << ":" << file.refusal().column << ": " << file.refusal().reason;
    const WorldCounts c = countWorld(file.values);
    EXPECT_EQ(c.dials, dialCapacity);
    EXPECT_EQ(c.palette, 15);
    EXPECT_EQ(c.vertices, tableCapacity);
    EXPECT_EQ(c.faces, tableCapacity);
    EXPECT_EQ(c.objects, tableCapacity);
    EXPECT_EQ(c.listedFaces, visibleFaceLimit);
    EXPECT_EQ(c.mostCorners, drawableCornerLimit);
    EXPECT_EQ(c.mostObjectFaces, objectFaceLimit);
}

}  // namespace
}  // namespace tarnwick::replay
