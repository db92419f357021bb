#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_test_packages[@]}" \
    "${tarnwick_web_packages[@]}" "${tarnwick_web_test_packages[@]}" \
    "${tarnwick_package_packages[@]}" "${tarnwick_package_test_packages[@]}" "${tarnwick_lint_packages[@]}"
# The tested build takes any warning as an error.
tarnwick_build -DTARNWICK_TESTS=ON -DTARNWICK_WEB_TESTS=ON -DTARNWICK_WEB_DIR="$tarnwick_web_dir" \
    -DTARNWICK_PACKAGE_TESTS=ON
# clang-tidy over the programs' sources: any finding fails. Then the C++
# format, with the pinned clang-format.
"$tarnwick_root/scripts/lint.sh"
"$tarnwick_root/scripts/format-check.sh"
# The programs as an optimised release build, warnings as errors too: the
# optimiser warns of things the tested build never sees.
cmake -S "$tarnwick_root" -B "$tarnwick_build/release" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_WERROR=ON \
    -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$tarnwick_build/release" -j "$(nproc 2>/dev/null || echo 2)"
# The Debian package, which the suite checks with lintian.
"$tarnwick_root/scripts/package.sh"
# The browser build and what its tests drive it with (ctest runs them).
TARNWICK_WERROR=1 "$tarnwick_root/scripts/web.sh" --build-only
tarnwick_web_test_modules
cd "$tarnwick_build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# a short run of each fuzz target.
"$tarnwick_root/scripts/sanitize.sh"
"$tarnwick_root/scripts/fuzz.sh"
