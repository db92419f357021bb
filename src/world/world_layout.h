#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "common/attributes_and_limits.h"
#include "world/world_file_limits.h"
#include "world/world_tables.h"

namespace tarnwick {

// The layout of a world stream: which sections come in which order, what
// each record holds, and the range of every value a world file may give.
// The file reader checks each value against its field as it reads
// (world_file.cpp), the line check measures the records one a line by it
// (record_lines.cpp) and the printer lays a world out by it
// (world_printing.cpp), so a change to the layout is made here alone.
//
// The loader (world_tables.cpp) reads the same layout as plain steps of its
// own: it reads each value at the width of the table slot it fills, acts on
// some as they are read (the palette, the printout) and is split in two
// around the panel's building; its limits are the tables' capacities, wider
// than the ranges here, which a world file is kept to so that whatever it
// gives loads and flies.

// The sections, in the order of the stream.
enum class WorldSection : uint8_t { Dials, Palette, Vertices, Faces, Objects };

enum class FieldRole : uint8_t {
    Value,
    // How many values the listed field after it holds, as records after a
    // section's count depend on it: one out of range leaves the rest of the
    // stream unknown.
    Count,
    // As many values as the count before it says.
    Listed,
};

// What the records read keep of a field, for the checks of what they make
// (world_records.h); the list a record holds is kept whole.
enum class KeptAs : uint8_t { Nothing, X, Y, Z, Radius, NormalBase, NormalTip, Size };
constexpr size_t keptKinds = static_cast<size_t>(KeptAs::Size) + 1;

struct FieldLayout {
    // As a problem names it: dial 2's "centre x", face 4's "corner" 3.
    const char* name = "";
    int64_t low = 0;
    int64_t high = 0;
    // What the range stands for, told with a value outside it.
    const char* why = "";
    FieldRole role = FieldRole::Value;
    // A record number of that section, 1 to its count, in place of low to
    // high.
    std::optional<WorldSection> refersTo = std::nullopt;
    // Printed set apart from the field before it, as a group of its own.
    bool apart = false;
    KeptAs kept = KeptAs::Nothing;
    // For a count: the most the lists of all the section's records may hold
    // together, when any, and what bounds them.
    int64_t listedLimit = 0;
    const char* listedWhy = "";
};

struct SectionLayout {
    FieldLayout count;
    // What a record is called, numbered from 1: "dial" 1.
    const char* record = "";
    std::span<const FieldLayout> fields;
    // Printed beside the count, and above the section for a player to read.
    const char* countComment = "";
    const char* heading = "";
};

namespace layout {

constexpr FieldLayout dialFields[] = {
    {.name = "centre x", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::X},
    {.name = "centre y", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::Y},
    {.name = "radius", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::Radius},
    {.name = "colour attribute", .low = 0, .high = colourLimit, .why = "one of the display's 16 attributes"},
};

constexpr FieldLayout paletteFields[] = {
    {.name = "colour", .low = 0, .high = colourLimit, .why = "one of the display's 16 colours"},
};

constexpr FieldLayout vertexFields[] = {
    {.name = "x", .low = INT16_MIN, .high = INT16_MAX, .why = "stored as a 16-bit integer", .kept = KeptAs::X},
    {.name = "y", .low = INT16_MIN, .high = INT16_MAX, .why = "stored as a 16-bit integer", .kept = KeptAs::Y},
    {.name = "z", .low = INT16_MIN, .high = INT16_MAX, .why = "stored as a 16-bit integer", .kept = KeptAs::Z},
};

constexpr FieldLayout faceFields[] = {
    {.name = "corner count",
     .low = minCorners,
     .high = drawableCornerLimit,
     .why = "fewer corners enclose no fill, and a face of more cannot be drawn",
     .role = FieldRole::Count},
    {.name = "corner", .role = FieldRole::Listed, .refersTo = WorldSection::Vertices, .apart = true},
    {.name = "normal base", .refersTo = WorldSection::Vertices, .apart = true, .kept = KeptAs::NormalBase},
    {.name = "normal tip", .refersTo = WorldSection::Vertices, .kept = KeptAs::NormalTip},
    {.name = "colour attribute",
     .low = lowestFaceColour,
     .high = highestFaceColour,
     .why = "15 is the border every fill stops at, and 0 covers the outlines",
     .apart = true},
};

constexpr FieldLayout objectFields[] = {
    {.name = "x", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::X},
    {.name = "y", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::Y},
    {.name = "z", .low = INT16_MIN, .high = INT16_MAX, .why = "a 16-bit integer", .kept = KeptAs::Z},
    {.name = "face count",
     .low = 0,
     .high = objectFaceLimit,
     .why = "an object lists at most 10",
     .role = FieldRole::Count,
     .apart = true,
     .listedLimit = visibleFaceLimit,
     .listedWhy = "one frame can show"},
    {.name = "face", .role = FieldRole::Listed, .refersTo = WorldSection::Faces, .apart = true},
    {.name = "size",
     .low = -maxObjectSize,
     .high = maxObjectSize,
     .why = "its collision radius squared, 3 size^2, is a 32-bit integer",
     .apart = true,
     .kept = KeptAs::Size},
};

}  // namespace layout

constexpr SectionLayout worldLayout[] = {
    {.count = {.name = "the dial count",
               .low = minDials,
               .high = dialCapacity,
               .why = "the dial table holds 10, and dial 2 carries the heading needle"},
     .record = "dial",
     .fields = layout::dialFields,
     .countComment = "dials",
     .heading = "# Dials, at most 10: centre x, centre y, radius and colour attribute,\n"
                "# in screen pixels (x to the right, y down). The panel strip the\n"
                "# dials are drawn into runs from x 80 to 240 and y 160 to 199. Dial 2\n"
                "# carries the heading needle, so there are at least 2.\n"},
    {.count = {.name = "the palette count",
               .low = 0,
               .high = paletteEntryLimit,
               .why = "the palette sets attributes 1 to 15"},
     .record = "attribute",
     .fields = layout::paletteFields,
     .countComment = "palette entries",
     .heading = "# Palette, at most 15 entries: the colour (0 to 15) that attributes 1,\n"
                "# 2, ... show. 13 is the sky, 14 the ground and the horizon, 15 the\n"
                "# outlines and text.\n"},
    {.count = {.name = "the vertex count", .low = 0, .high = tableCapacity, .why = "the vertex table holds 800"},
     .record = "vertex",
     .fields = layout::vertexFields,
     .countComment = "vertices",
     .heading = "# Vertices, at most 800: x, y and z, local to the shapes that use\n"
                "# them (an object's position is added); y is up. Numbered from 1.\n"},
    {.count = {.name = "the face count", .low = 0, .high = tableCapacity, .why = "the face table holds 800"},
     .record = "face",
     .fields = layout::faceFields,
     .countComment = "faces",
     .heading = "# Faces, at most 800: the corner count n (3 to 12); the n corner\n"
                "# vertices in order around the face; the normal base, a vertex on\n"
                "# the face, and the normal tip, a short way out along its outward\n"
                "# normal (the face shows while the tip is not farther from the eye\n"
                "# than the base); the colour attribute, 1 to 14. Numbered from 1.\n"},
    {.count = {.name = "the object count", .low = 0, .high = tableCapacity, .why = "the object table holds 800"},
     .record = "object",
     .fields = layout::objectFields,
     .countComment = "objects",
     .heading = "# Objects, at most 800: the position x, y, z; the face count k (0 to\n"
                "# 10, at most 799 in the whole world); k face numbers; the size, whose\n"
                "# square times 3 is the squared radius of the collision sphere (a\n"
                "# cube's half-edge reaches its corners).\n"},
};

constexpr const SectionLayout& sectionLayout(WorldSection section) { return worldLayout[static_cast<size_t>(section)]; }

// What the walks of the layout rely on: a section for every WorldSection; a
// record holds at most one list, right after its count, and starts with a
// value; a record number names a section read before, whose count is known
// by then.
constexpr bool layoutHolds() {
    if (std::size(worldLayout) != static_cast<size_t>(WorldSection::Objects) + 1) return false;
    for (size_t s = 0; s < std::size(worldLayout); ++s) {
        const std::span<const FieldLayout> fields = worldLayout[s].fields;
        if (fields.empty() || fields.front().role == FieldRole::Listed) return false;
        int counts = 0;
        for (size_t f = 0; f < fields.size(); ++f) {
            const bool counted = f > 0 && fields[f - 1].role == FieldRole::Count;
            if ((fields[f].role == FieldRole::Listed) != counted) return false;
            if (fields[f].role == FieldRole::Count && ++counts > 1) return false;
            if (fields[f].refersTo && static_cast<size_t>(*fields[f].refersTo) >= s) return false;
        }
    }
    return true;
}
static_assert(layoutHolds());

// A record as a problem names it: "dial 3"; one that holds a single value
// is named as that value, "the colour of attribute 3".
std::string recordName(const SectionLayout& section, int64_t number);
// A value of record number, item the place of a listed value in its list:
// "dial 3's radius", "face 2's corner 4", "the colour of attribute 3".
std::string valueName(const SectionLayout& section, const FieldLayout& field, int64_t number, int64_t item = 0);

}  // namespace tarnwick
