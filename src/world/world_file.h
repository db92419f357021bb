#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_source.h"

namespace tarnwick {

// What is wrong with a world file, and where: the line and column of the
// word that breaks a rule, or of the place where reading stopped.
struct WorldProblem {
    int64_t line = 0;
    int64_t column = 0;
    std::string reason;
    // The word as written when it is no number at all ("found ..." is added
    // by whoever shows the reason, with the word made printable); else empty.
    std::string found;
};

// A world read from a file: the stream of values the loader reads, in
// order, or the first problem found.
struct WorldFile {
    std::vector<int32_t> values;
    WorldProblem problem;
    bool ok() const { return problem.reason.empty(); }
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
WorldFile readWorldFile(ByteSource& source);

}  // namespace tarnwick
