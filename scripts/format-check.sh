#!/usr/bin/env bash
# Checks that the C++ sources are formatted as .clang-format says, with one
# pinned clang-format, so that every machine agrees on what "formatted"
# means: a newer version lays some lines out otherwise. Where the release
# has no such version (Debian 13 has none of 14), the check is skipped with
# a line saying so. Usage: scripts/format-check.sh [FILE]... (default: every
# C++ file git tracks).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null 2>&1; then
    if apt-cache show "$formatter" >/dev/null 2>&1; then
        tarnwick_install "$formatter"
    else
        echo "format-check: $formatter is not in this release's packages; the format is not checked" >&2
        exit 0
    fi
fi
cd "$tarnwick_root"
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc')
fi
# --dry-run names each line that would change; -Werror makes that a failure.
if ! "$formatter" --dry-run -Werror "${files[@]}"; then
    echo "format-check: the files above are not formatted; $formatter -i FILE formats one" >&2
    exit 1
fi
