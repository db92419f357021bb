/*
 * Turns an IllegalFunctionCall from start-up, flightStarting or a frame into exit status 1; other
 * exceptions pass through to the caller.
 */
#include "app/entry.h"

#include <ostream>

#include "app/frame_loop.h"
#include "app/program.h"
#include "app/start_up.h"
#include "common/illegal_function_call.h"

namespace tarnwick {

int runTarnwick(Program& program, std::ostream& errors, const std::function<void()>& flightStarting) {
    try {
        // A quit on the title screen also exits 0, without calling flightStarting.
        if (!startUp(program)) return 0;
        if (flightStarting) flightStarting();
        runFrameLoop(program);
        return 0;
    } catch (const IllegalFunctionCall& error) {
        errors << error.what() << '\n';
        return 1;
    }
}

}  // namespace tarnwick
