#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "replay/replay_run.h"

int main(int argc, char** argv) {
    // A reader that goes away (trace | head) is a write error to report and
    // exit 3 on, not a signal that kills the tool without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a file grown past the size limit (ulimit -f): the write
    // fails with EFBIG and is reported like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return tarnwick::replay::runReplay(args, stdout, std::cerr);
}
