#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "world/world_problem.h"
#include "world/world_records.h"

namespace tarnwick {

// A world read from a file: the stream of values the loader reads, in
// order, when nothing refuses it; every problem found, in the order of the
// file; and the records read, for the checks of what they make.
struct WorldFile {
    std::vector<int32_t> values;
    std::vector<WorldProblem> problems;
    WorldRecords records;

    bool ok() const;
    // The first refusal, or an empty problem when there is none.
    WorldProblem refusal() const;
};

// Reads a world file, the world stream as text: whole decimal numbers
// separated by white space, '#' starting a comment to the end of its line.
// Every value is checked, as it is read, against what the loader and the
// frame's tables can hold, so a world that is read whole can be loaded and
// flown without reaching past any table:
//
//   dials       2 to 10 (dial 2 carries the heading needle); each value
//               16-bit, the colour an attribute 0 to 15
//   palette     0 to 15 entries, each one of the display's colours 0 to 15
//   vertices    0 to 800; x, y and z 16-bit
//   faces       0 to 800; 3 to 12 corners (fewer enclose no fill, more
//               cannot be drawn); corners and the normal pair vertex
//               numbers 1 to the vertex count; colour 1 to 14 (15 is the
//               border every fill stops at, 0 the outlines' cover)
//   objects     0 to 800; x, y and z 16-bit; 0 to 10 faces, face numbers 1
//               to the face count, at most 799 listed in all (what one
//               frame can show); the size such that 3 size^2 fits 32 bits
//
// and nothing may follow the last object. The file may hold at most
// maxWorldFileBytes.
//
// A value out of its field's range is a refusal, and reading goes on, since
// the records after it are still where they were; a count out of range, a
// word that is no number, the file's early end and whatever follows the last
// object stop it. In a file that keeps one record a line, the first line that
// holds more or fewer numbers than its record is told too (record_lines.h).
// When reading fails after it, it is a refusal: the problems told are then
// those before it, it and the first refusal after it, which it explains, and
// the records from its line on are left out, misread as they are. Otherwise
// it is a warning (slip set, for the checks that follow to make it a refusal
// when they refuse what comes after it): the world reads whole, but likely
// not as it was meant.
WorldFile readWorldFile(ByteSource& source);

}  // namespace tarnwick
