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
// Every value is checked, as it is read, against its field in the stream's
// layout (world_layout.h): what the loader and the frame's tables can hold,
// so a world that is read whole can be loaded and flown without reaching
// past any table. Nothing may follow the last object, and the file may hold
// at most maxWorldFileBytes.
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
