#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_test_packages[@]}"
tarnwick_build
cd "$tarnwick_build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
