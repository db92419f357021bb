#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
tarnwick_install "${tarnwick_packages[@]}"
# The simulator and nothing else: no replay tool (which make would build
# only after it, one target at a time), no test suites, no icons or man
# pages. The tested build's code (-O2) without its debug information, which
# only a debugger reads and which costs a fifth of the compile time.
# Warnings do not stop the build here: a newer compiler may warn of more.
cmake -S "$tarnwick_root" -B "$tarnwick_run_build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTARNWICK_TESTS=OFF -DTARNWICK_WERROR=OFF >/dev/null
cmake --build "$tarnwick_run_build" -j "$(nproc 2>/dev/null || echo 2)" --target tarnwick
exec "$tarnwick_run_build/tarnwick" "$@"
