#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "hosts/sdl/desktop.h"
#include "hosts/sdl/ending_signals.h"

int main(int argc, char** argv) {
    tarnwick::sdl::ignoreWriteSignals();
    try {
        return tarnwick::sdl::runDesktop(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // The arguments alone, or the window's making: nothing was flown.
        std::cerr << "tarnwick: out of memory\n";
        return 1;
    }
}
