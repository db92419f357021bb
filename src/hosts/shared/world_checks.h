#pragma once

#include <vector>

#include "world/world_problem.h"
#include "world/world_records.h"

namespace tarnwick {

// What a world's records make together, beyond each value's range (which
// readWorldFile checks), for the records read whole and sound. Refused, at
// the face's record: a face the fill from its normal base would run out of
// (face_checks.h). Warned of, at the record concerned:
//   - a palette of fewer than 15 entries: the attributes it leaves keep the
//     display's colours, 15 white among them, the colour of the title's
//     words, which then stay in the panel for the whole flight;
//   - a dial that reaches outside the panel strip, whose part outside is
//     never seen, or whose radius is below 1, drawn inside out;
//   - a face whose corners are not in one plane (face_checks.h);
//   - a face whose normal points into its object: the whole object (every
//     corner of the faces it lists) lies on its tip's side of the face's
//     plane, or within the face's flatness tolerance of it, and the
//     object's centre (the mean of those corners) lies beyond the
//     tolerance on that side. The face then shows only while it is turned
//     away from the eye. A face in a hollow of its object, with parts of
//     the object on both sides, is never judged; a face shared by several
//     objects is told of once, for the first;
//   - an object whose collision sphere holds the start position, so the
//     helicopter is bounced back in every frame and can never move.
// Appends what it finds to problems, record by record; the caller puts them
// in the order of the file.
void checkWorldRecords(const WorldRecords& records, std::vector<WorldProblem>& problems);

}  // namespace tarnwick
