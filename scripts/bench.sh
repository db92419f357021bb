#!/usr/bin/env bash
# Builds with optimisation and measures the frame: the hot paths and whole
# frames of the built-in world against the floor (the whole page written four
# times), then the replay tool's frame rate on a long scripted flight.
# Arguments go to the benchmark, e.g. --benchmark_filter=Frame.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_bench_packages[@]}"
bench_build="${TARNWICK_BENCH_BUILD_DIR:-$tarnwick_root/build-bench}"
cmake -S "$tarnwick_root" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BENCH=ON \
    -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$bench_build" -j "$(nproc 2>/dev/null || echo 2)" --target tarnwick_bench tarnwick-replay
"$bench_build/tarnwick_bench" "$@"
echo
echo "tarnwick-replay --bench on scripts/flights/world-tour.txt:"
"$bench_build/tarnwick-replay" "$tarnwick_root/scripts/flights/world-tour.txt" --bench
