#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer, every finding fatal, and runs it. The desktop
# tests (label e2e) are left out: they check the window, not the core, and
# run an X server each.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_test_packages[@]}"
sanitize_build="${TARNWICK_SANITIZE_BUILD_DIR:-$tarnwick_build-sanitize}"
# -O1 and line tables only: the instrumented build compiles in little more
# than half the time of -O2 -g, and the reports still name file and line.
cmake -S "$tarnwick_root" -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=ON >/dev/null
cmake --build "$sanitize_build" -j "$(nproc 2>/dev/null || echo 2)"
cd "$sanitize_build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" -LE e2e
