#pragma once

#include <functional>
#include <iosfwd>

namespace tarnwick {

struct Program;

// The program's whole run on the backend the Program was made with:
// start-up, then the frame loop. Returns the exit status: 0 when SPACE ended
// the flight; 1 after printing "Illegal function call" on errors when an
// argument was out of range. flightStarting, if given, is called between
// start-up and the first frame (the replay tool's benchmark starts there).
int runTarnwick(Program& program, std::ostream& errors, const std::function<void()>& flightStarting = {});

}  // namespace tarnwick
