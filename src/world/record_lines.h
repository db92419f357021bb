#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "world/world_layout.h"
#include "world/world_problem.h"

namespace tarnwick {

// The words a line of records is measured by: a count's own, and those up to
// the count of a record's list, which gives the record's length. The fields
// before a count are single values, so its place on the line is its place
// among the fields.
constexpr size_t measuredWords() {
    size_t words = 1;
    for (const SectionLayout& section : worldLayout) {
        for (size_t f = 0; f < section.fields.size(); ++f) {
            if (section.fields[f].role == FieldRole::Count) words = std::max(words, f + 1);
        }
    }
    return words;
}

// The words of one line of a world file that holds any: where the first
// starts, how many there are, and the values of the first few when they are
// numbers.
struct LineWords {
    int64_t line = 0;
    int64_t column = 0;
    int64_t count = 0;
    std::array<std::optional<int64_t>, measuredWords()> leading{};
};

// A file written as --print-world writes it holds one record a line: each
// count, dial, palette entry, vertex, face and object on a line of its own.
// In such a file a number left out or added shows as the line that holds
// more or fewer numbers than its record: this finds the first, with a reason
// that names the record ("vertex 6 holds 2 numbers on its line where the
// others hold 3: a number may be missing here").
//
// The lines are walked as records, one a line, the counts and the records'
// lengths taken from the lines themselves; nothing when the file does not
// otherwise keep one record a line: when the walk does not end with the
// last line, or more than a few lines (3, and at most one in 5) hold other
// than their record.
std::optional<WorldProblem> recordLineSlip(std::span<const LineWords> lines);

}  // namespace tarnwick
