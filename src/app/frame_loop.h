#pragma once

namespace tarnwick {

struct Program;

// Runs frames until SPACE is read after a frame has been shown (or the host
// asks to end); returns then, that frame's controls not applied.
void runFrameLoop(Program& program);

// One pass of the loop; false when SPACE ended it.
bool runFrame(Program& program);

}  // namespace tarnwick
