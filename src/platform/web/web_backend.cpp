/*
 * Hands the exit status to the page through its Module.onFlightEnded hook, when one is set.
 */
#include "platform/web/web_backend.h"

#include <emscripten.h>

namespace {

EM_JS(void, tarnwick_announce_end, (int status), {
    if (Module.onFlightEnded) Module.onFlightEnded(status);
});

}  // namespace

namespace tarnwick::web {

void announceEnd(int status) { tarnwick_announce_end(status); }

}  // namespace tarnwick::web
