#include <iostream>

int main() {
    std::cerr << "tarnwick: no display backend is built in yet; use tarnwick-replay to fly a script\n";
    return 1;
}
