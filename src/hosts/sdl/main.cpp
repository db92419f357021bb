#include <iostream>
#include <string>
#include <vector>

#include "hosts/sdl/desktop.h"

int main(int argc, char** argv) {
    return tarnwick::sdl::runDesktop(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
