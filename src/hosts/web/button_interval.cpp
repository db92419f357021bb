#include "hosts/web/button_interval.h"

#include <emscripten.h>

#include "input/joystick.h"

// The browser runs everything on one thread, and an interval callback is a
// task of its own: it can only run when no program code is on the stack,
// that is while the program is parked in a frame wait (frame_wait.cpp). A
// latch read and clear never waits, so a tick can never fall inside one.
// The check of Module.tarnwickWaiting keeps that true should a wait ever be
// added somewhere else: a tick outside a frame wait is skipped.
extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_button_tick(tarnwick::Joystick* joystick) { joystick->pollButtons(); }

namespace {

// clang-format off
EM_JS(int, tarnwick_start_ticks, (tarnwick::Joystick* joystick, double periodMs), {
    return setInterval(() => {
        if (Module.tarnwickWaiting) Module._tarnwick_button_tick(joystick);
    }, periodMs);
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_stop_ticks, (int interval), { clearInterval(interval); });
// clang-format on

}  // namespace

namespace tarnwick::web {

void ButtonInterval::start(Joystick& joystick) {
    if (interval_ != 0) return;
    interval_ = tarnwick_start_ticks(&joystick, 1000.0 / buttonTicksPerSecond);
}

void ButtonInterval::stop() {
    if (interval_ == 0) return;
    tarnwick_stop_ticks(interval_);
    interval_ = 0;
}

}  // namespace tarnwick::web
