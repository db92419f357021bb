#include "hosts/web/frame_wait.h"

#include <emscripten.h>

namespace {

// Module.tarnwickWaiting is true exactly while the program is parked here;
// the button ticks rely on it (button_interval.cpp).
EM_ASYNC_JS(double, tarnwick_wait_for_frame, (), {
    Module.tarnwickWaiting = true;
    try {
        return await new Promise(resolve => requestAnimationFrame(resolve));
    } finally {
        Module.tarnwickWaiting = false;
    }
});

// A message to itself is the quickest way back that a page has: a timer's
// shortest delay is clamped to a few milliseconds.
EM_ASYNC_JS(void, tarnwick_yield, (), {
    Module.tarnwickWaiting = true;
    try {
        await new Promise(resolve => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => resolve();
            channel.port2.postMessage(0);
        });
    } finally {
        Module.tarnwickWaiting = false;
    }
});

}  // namespace

namespace tarnwick::web {

double waitForNextFrame() { return tarnwick_wait_for_frame(); }

void yieldToBrowser() { tarnwick_yield(); }

}  // namespace tarnwick::web
