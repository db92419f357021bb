#include <iostream>
#include <memory>
#include <string>

#include "app/entry.h"
#include "app/program.h"
#include "platform/sdl/sdl_backend.h"

int main(int, char**) {
    tarnwick::sdl::SdlBackend desktop;
    std::string error;
    if (!desktop.open(error)) {
        std::cerr << "tarnwick: " << error << '\n';
        return 1;
    }
    // The program goes before the backend it runs on: its joystick stops the
    // button poll, then the window closes.
    auto program = std::make_unique<tarnwick::Program>(desktop.backend());
    return tarnwick::runTarnwick(*program, std::cerr);
}
