#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "replay/replay_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return replay::runReplay(args, stdout, std::cerr);
}
