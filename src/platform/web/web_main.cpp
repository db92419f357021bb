#include <iostream>
#include <memory>

#include "app/entry.h"
#include "app/program.h"
#include "platform/web/web_backend.h"

// The browser's entry: the same program flow as the desktop's, its loop
// parked at every page swap until the browser's next frame.
int main() {
    auto browser = std::make_unique<tarnwick::web::WebBackend>();
    // The program goes before the backend it runs on: its joystick stops the
    // button ticks, then the key handlers are removed.
    auto program = std::make_unique<tarnwick::Program>(browser->backend());
    const int status = tarnwick::runTarnwick(*program, std::cerr);
    program.reset();
    browser.reset();
    tarnwick::web::announceEnd(status);
    return status;
}
