#pragma once

namespace tarnwick {

struct Program;

// Looks at a frame between two of its steps without changing anything; the
// soak test checks the page there.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // The faces are painted and the cockpit frame is not drawn yet.
    virtual void facesPainted(const Program& program) = 0;
};

// Runs frames until SPACE is read after a frame has been shown (or the host
// asks to end); returns then, that frame's controls not applied.
void runFrameLoop(Program& program);

// One pass of the loop; false when SPACE ended it.
bool runFrame(Program& program, FrameObserver* observer = nullptr);

}  // namespace tarnwick
