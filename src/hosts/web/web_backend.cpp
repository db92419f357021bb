/*
 * Reports the program's end to the page's onFlightEnded hook, if it has one.
 */
#include "hosts/web/web_backend.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, tarnwick_announce_end, (int status, double framesRecorded), {
    if (Module.onFlightEnded) Module.onFlightEnded(status, framesRecorded);
});
// clang-format on

}  // namespace

namespace tarnwick::web {

void announceEnd(int status, int64_t framesRecorded) {
    // JavaScript numbers are doubles, so the count stays exact up to 2^53.
    tarnwick_announce_end(status, static_cast<double>(framesRecorded));
}

}  // namespace tarnwick::web
