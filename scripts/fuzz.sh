#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a short while from its
# corpus in fuzz/corpus. A crash, a sanitizer finding or a failed check fails
# the run and leaves the input that caused it in the build directory.
# TARNWICK_FUZZ_SECONDS sets the time per target (default 15).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_fuzz_packages[@]}"
fuzz_build="${TARNWICK_FUZZ_BUILD_DIR:-$tarnwick_build-fuzz}"
seconds="${TARNWICK_FUZZ_SECONDS:-15}"
cmake -S "$tarnwick_root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$fuzz_build" -j "$(nproc 2>/dev/null || echo 2)" --target tarnwick_fuzz_drawing tarnwick_fuzz_script tarnwick_fuzz_world
for target in drawing script world; do
    # New inputs go to a scratch directory, so the corpus in the tree stays
    # as it is.
    scratch="$(mktemp -d)"
    mkdir -p "$fuzz_build/artifacts"
    echo "fuzzing $target for $seconds s"
    status=0
    # Scripts get room for lines over the parser's 4096-byte limit.
    length=()
    [ "$target" = script ] && length=(-max_len=12000)
    # Worlds get room for a whole built-in world and more.
    [ "$target" = world ] && length=(-max_len=16000)
    "$fuzz_build/tarnwick_fuzz_$target" "${length[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$fuzz_build/artifacts/$target-" -print_final_stats=1 \
        "$scratch" "$tarnwick_root/fuzz/corpus/$target" 2>"$fuzz_build/$target.log" || status=$?
    rm -rf "$scratch"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$fuzz_build/$target.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$fuzz_build/$target.log" >&2
        echo "tarnwick: the $target fuzz target failed (status $status); see $fuzz_build/$target.log" >&2
        exit 1
    fi
done
