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

# The page's own C++, which only the Emscripten build compiles: its compile
# commands come from configuring that build (nothing is built), and
# clang-tidy reads them for Emscripten's target and headers.
web_sources=()
web_lint="$build/web-lint"
if command -v emcmake >/dev/null 2>&1; then
    # Configuring it takes webm-muxer from npm, as the page's build does.
    tarnwick_npm
    NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" emcmake cmake -S "$tarnwick_root/web" -B "$web_lint" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTARNWICK_SITE_DIR="$web_lint/site" \
        -DTARNWICK_ICON_DIR="$build/packaging/icons" >"$build/web-lint.log" 2>&1 ||
        { cat "$build/web-lint.log" >&2; echo "lint: the page's build cannot be configured in $web_lint" >&2; exit 1; }
    mapfile -t web_sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$web_lint/compile_commands.json" |
        grep -vxF -f <(printf '%s\n' "${sources[@]}") | grep -E "^$tarnwick_root/(src|tools)/" | sort -u)
    sysroot="$(em-config CACHE)/sysroot"
    web_args=(--extra-arg=--target=wasm32-unknown-emscripten --extra-arg=-D__EMSCRIPTEN__
        "--extra-arg=-isystem$sysroot/include/c++/v1" "--extra-arg=-isystem$sysroot/include/compat"
        "--extra-arg=-isystem$sysroot/include")
else
    echo "lint: no Emscripten here, so the page's own C++ is not linted" >&2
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
if [ "${#web_sources[@]}" -gt 0 ]; then
    printf '%s\0' "${web_sources[@]}" |
        xargs -0 -n 4 -P "$(nproc 2>/dev/null || echo 2)" \
            clang-tidy -p "$web_lint" --quiet --header-filter="^$tarnwick_root/(src|tools)/" "${web_args[@]}" \
            >>"$report" 2>/dev/null || status=$?
fi
findings="$(grep -E '(warning|error):' "$report" | sort -u || true)"
total=$((${#sources[@]} + ${#web_sources[@]}))
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    echo "lint: $(printf '%s\n' "$findings" | wc -l) findings in $total files" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    cat "$report" >&2
    echo "lint: clang-tidy failed" >&2
    exit 1
fi
echo "lint: $total files (${#web_sources[@]} of them the page's own), no findings"
