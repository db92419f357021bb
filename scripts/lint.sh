#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the programs' sources
# (src/ and tools/), as the build compiles them, and fails on any finding.
# Usage: scripts/lint.sh [BUILD_DIR]  (default: build/, the tested build
# ./test.sh makes, whose compile_commands.json says how each file is
# compiled).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_lint_packages[@]}"
build="${1:-$tarnwick_build}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint: $build/compile_commands.json is missing; configure the build first (./test.sh)" >&2
    exit 1
fi

# The sources of src/ and tools/ the build compiles, each once.
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$tarnwick_root/(src|tools)/" | sort -u)
if [ "${#sources[@]}" -eq 0 ]; then
    echo "lint: no source of src/ or tools/ in $build/compile_commands.json" >&2
    exit 1
fi

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
# A header's finding is reported once for every file that includes it, so
# the report keeps each line once.
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 4 -P "$(nproc 2>/dev/null || echo 2)" \
        clang-tidy -p "$build" --quiet --header-filter="^$tarnwick_root/(src|tools)/" >"$report" 2>/dev/null ||
    status=$?
findings="$(grep -E '(warning|error):' "$report" | sort -u || true)"
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    echo "lint: $(printf '%s\n' "$findings" | wc -l) findings in ${#sources[@]} files" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    cat "$report" >&2
    echo "lint: clang-tidy failed" >&2
    exit 1
fi
echo "lint: ${#sources[@]} files, no findings"
