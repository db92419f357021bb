#include "platform/web/frame_wait.h"

#include <emscripten.h>

namespace {

// Module.tarnwickWaiting is true exactly while the program is parked here;
// the button ticks rely on it (button_interval.cpp).
EM_ASYNC_JS(void, tarnwick_wait_for_frame, (), {
    Module.tarnwickWaiting = true;
    try {
        await new Promise(resolve => requestAnimationFrame(resolve));
    } finally {
        Module.tarnwickWaiting = false;
    }
});

}  // namespace

namespace tarnwick::web {

void waitForNextFrame() { tarnwick_wait_for_frame(); }

}  // namespace tarnwick::web
