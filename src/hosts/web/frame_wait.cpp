#include "hosts/web/frame_wait.h"

#include <emscripten.h>

namespace {

// A pad's buttons are looked at thirty times a second while nothing else
// happens: a press is held far longer than that.
constexpr int padPollMilliseconds = 33;

// Module.tarnwickWaiting is true exactly while the program is parked here;
// the button ticks rely on it (button_interval.cpp).
// clang-format off
EM_ASYNC_JS(double, tarnwick_wait_for_frame, (), {
    Module.tarnwickWaiting = true;
    try {
        return await new Promise(resolve => requestAnimationFrame(resolve));
    } finally {
        Module.tarnwickWaiting = false;
    }
});
// clang-format on

// The events are taken on window (visibility on the document) as they are
// captured, before any handler of the page can stop them. The wait ends a
// task later, not in the handler: the program is then woken after every
// handler of the event has run, the key handler that queues the key among
// them.
// clang-format off
EM_ASYNC_JS(void, tarnwick_wait_for_input, (int padPollMs), {
    const windowEvents = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'click', 'touchstart', 'focus', 'blur',
                          'resize', 'gamepadconnected', 'gamepaddisconnected'];
    const padConnected = () => Array.from(navigator.getGamepads ? navigator.getGamepads() : []).some(
        (pad) => pad && pad.connected);
    let wake;
    let padTimer = 0;
    Module.tarnwickWaiting = true;
    try {
        await new Promise(resolve => {
            wake = () => setTimeout(resolve, 0);
            Module.tarnwickWake = wake;
            for (const type of windowEvents) window.addEventListener(type, wake, true);
            document.addEventListener('visibilitychange', wake, true);
            if (padConnected()) padTimer = setTimeout(resolve, padPollMs);
        });
    } finally {
        for (const type of windowEvents) window.removeEventListener(type, wake, true);
        document.removeEventListener('visibilitychange', wake, true);
        clearTimeout(padTimer);
        delete Module.tarnwickWake;
        Module.tarnwickWaiting = false;
    }
});
// clang-format on

// A message to itself is the quickest way back that a page has: a timer's
// shortest delay is clamped to a few milliseconds.
// clang-format off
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
// clang-format on

}  // namespace

namespace tarnwick::web {

double waitForNextFrame() { return tarnwick_wait_for_frame(); }

void waitForInput() { tarnwick_wait_for_input(padPollMilliseconds); }

void yieldToBrowser() { tarnwick_yield(); }

}  // namespace tarnwick::web
