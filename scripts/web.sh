#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, tarnwick.js,
# tarnwick.wasm, the service worker, the manifest and the icons, and the
# replay tool for the page's "Save frames", with the one for Node beside
# them in cmake/) and serves the page on 127.0.0.1. Installs what is
# missing first. The icons are the desktop's, drawn by the native build in
# build/, which is made (its icons only) when it is not there.
#
#   scripts/web.sh [--build-only] [PORT]
#
# --build-only (or TARNWICK_WEB_BUILD_ONLY=1) stops after the build. PORT
# (or TARNWICK_WEB_PORT; 8080 when neither is given, 0 for any free port)
# is where the page is served. Any warning fails the build, as in the test
# suite, which builds the same folders; TARNWICK_WERROR=0 lets warnings pass
# (a later ./test.sh then builds everything again).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build_only="${TARNWICK_WEB_BUILD_ONLY:-0}"
port="${TARNWICK_WEB_PORT:-8080}"
for arg in "$@"; do
    case "$arg" in
    --build-only) build_only=1 ;;
    *[!0-9]* | '') echo "usage: scripts/web.sh [--build-only] [PORT]" >&2; exit 2 ;;
    *) port="$arg" ;;
    esac
done

tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_web_packages[@]}"
# The page takes webm-muxer from npm (web/package-lock.json), which its
# build installs into web/node_modules.
tarnwick_npm
werror=ON
[ "${TARNWICK_WERROR:-1}" = 0 ] && werror=OFF
# The icons come from the tested native build, which draws them with its
# replay tool: configured here as ./test.sh configures it when it is not
# (without the test suites, which it does not need), and brought up to date
# (nothing to do after ./test.sh).
jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$tarnwick_build/CMakeCache.txt" ]; then
    cmake -S "$tarnwick_root" -B "$tarnwick_build" "${tarnwick_tested_options[@]}" -DTARNWICK_WERROR="$werror" \
        -DTARNWICK_TESTS=OFF >/dev/null
fi
cmake --build "$tarnwick_build" --target tarnwick_installables -j "$jobs"
# Emscripten's tools run on the machine's Node, which finds Debian's
# JavaScript modules (acorn and the like) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$tarnwick_root/web" -B "$tarnwick_web_dir/cmake" -DCMAKE_BUILD_TYPE=Release \
    -DTARNWICK_SITE_DIR="$tarnwick_web_dir" -DTARNWICK_ICON_DIR="$tarnwick_build/packaging/icons" \
    -DTARNWICK_WERROR="$werror" >/dev/null
cmake --build "$tarnwick_web_dir/cmake" -j "$jobs"

if [ "$build_only" = 1 ]; then
    echo "tarnwick: the page is built in $tarnwick_web_dir"
    exit 0
fi
exec node "$tarnwick_root/scripts/serve_web.mjs" "$tarnwick_web_dir" "$port"
