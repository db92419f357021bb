#!/usr/bin/env bash
# What a frame costs and what users pay for, in one run:
#   1. the whole frame against the floor (the page written four times), for
#      the start view, a busy view and the mean frame of the world tour;
#   2. the page's build against the native one: the replay tool under Node
#      and natively on the world tour, frames per second and their ratio;
#   3. the window under Xvfb flying the world tour and the limits tour in
#      every scale mode and both ways of drawing: CPU of every thread,
#      threads, resident size, time to the first picture (bench/window_pace.sh);
#   4. the page in headless Chromium: CPU on the title and flying.
# Builds with optimisation into build-bench/ and the page into build/web/
# first, installing what is missing.
#
#   scripts/bench.sh [--against DIR] [--steps] [--only frame|wasm|window|page]
#
# --against DIR measures another checkout the same way, side by side (its
# build-bench/ and build/web/ are built by its own scripts/bench.sh or by
# hand). --steps also runs every step's benchmark (bench/frame_bench.cpp).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

against=""
steps=0
only=""
while [ $# -gt 0 ]; do
    case "$1" in
    --against) against="$(cd "$2" && pwd)"; shift 2 ;;
    --steps) steps=1; shift ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--against DIR] [--steps] [--only frame|wasm|window|page]" >&2; exit 2 ;;
    esac
done
wanted() { [ -z "$only" ] || [ "$only" = "$1" ]; }

tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_bench_packages[@]}" "${tarnwick_test_packages[@]}" \
    "${tarnwick_web_packages[@]}" "${tarnwick_web_test_packages[@]}"
jobs="$(nproc 2>/dev/null || echo 2)"
bench_build="${TARNWICK_BENCH_BUILD_DIR:-$tarnwick_root/build-bench}"
cmake -S "$tarnwick_root" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BENCH=ON \
    -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$bench_build" -j "$jobs" --target tarnwick_bench tarnwick-replay tarnwick >/dev/null
if wanted wasm || wanted page; then
    TARNWICK_WEB_BUILD_ONLY=1 "$tarnwick_root/scripts/web.sh" --build-only 2>&1 >/dev/null | grep -v "^configure:" >&2 || true
fi

# The trees measured: this one, and the one to compare with.
trees=("$tarnwick_root")
[ -n "$against" ] && trees+=("$against")
label() { [ "$1" = "$tarnwick_root" ] && echo "this tree" || echo "$1"; }
tour="$tarnwick_root/scripts/flights/world-tour.txt"

if wanted frame; then
    echo "== 1. whole frame / floor (CPU time, medians of 9 repetitions interleaved at random)"
    for tree in "${trees[@]}"; do
        echo "-- $(label "$tree")"
        # Only the ratios, unless every step was asked for.
        filter='WholeFrame|Floor' shown='/^Load Average/p; /whole frame \/ floor/,$p'
        [ "$steps" = 1 ] && filter='.' shown='p'
        # The repetitions of all the benchmarks interleaved at random, so that
        # a machine growing busier or quieter during the run moves each whole
        # frame and the floor alike.
        "$tree/build-bench/tarnwick_bench" --benchmark_filter="$filter" --benchmark_repetitions=9 \
            --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true 2>&1 |
            sed -n "$shown"
    done
    echo
fi

if wanted wasm; then
    echo "== 2. the page's build against native: tarnwick-replay --bench on the world tour (bench/wasm_ratio.mjs)"
    for tree in "${trees[@]}"; do
        echo "-- $(label "$tree")"
        # The tool linked as the page is, where the tree has one.
        wasm="$tree/build/web/cmake/tarnwick-replay-page-build.js"
        [ -f "$wasm" ] || wasm="$tree/build/web/cmake/tarnwick-replay.js"
        node "$tarnwick_root/bench/wasm_ratio.mjs" --runs 9 --native "$tree/build-bench/tarnwick-replay" \
            --wasm "$wasm" "$tour"
    done
    echo
fi

if wanted window; then
    echo "== 3. the window under Xvfb, default size, flying the worlds (bench/window_pace.sh)"
    for tree in "${trees[@]}"; do
        echo "-- $(label "$tree")"
        TARNWICK="$tree/build-bench/tarnwick" "$tarnwick_root/bench/window_pace.sh"
    done
    echo
fi

if wanted page; then
    echo "== 4. the page in headless Chromium (tests/web/idle.mjs)"
    for tree in "${trees[@]}"; do
        echo "-- $(label "$tree")"
        TARNWICK_WEB_DIR="$tree/build/web" node "$tarnwick_root/tests/web/idle.mjs" 8
    done
fi
