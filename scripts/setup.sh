# Shared set-up of run.sh and test.sh: install what is missing, configure
# and build. Sourced, not run; needs nothing but bash to start.

tarnwick_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The tested build, warnings as errors: ./test.sh's, the one the other
# scripts and the docs name (build/). ./run.sh keeps a folder of its own
# inside it, the simulator only and warnings allowed, so that neither script
# changes a compile flag of the other's and sets off a full rebuild.
tarnwick_build="${TARNWICK_BUILD_DIR:-$tarnwick_root/build}"
tarnwick_run_build="$tarnwick_build/run"

# What a build needs is debian/control's Build-Depends, the one list of it:
# read here with awk (which every Debian has), one "build NAME" or "check
# NAME" a line, check for what only the tests need (<!nocheck>). Only the
# first of alternatives is taken, without its version or architecture.
tarnwick_build_depends() {
    awk '
        /^#/ { next }
        /^[^ \t]/ { inside = sub(/^Build-Depends:/, "") }
        inside { text = text " " $0 }
        END {
            n = split(text, entries, ",")
            for (i = 1; i <= n; i++) {
                entry = entries[i]
                kind = entry ~ /<!nocheck>/ ? "check" : "build"
                sub(/\|.*/, "", entry)
                gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>|:[a-z]+|[ \t]/, "", entry)
                if (entry != "") print kind, entry
            }
        }' "$tarnwick_root/debian/control"
}

# The programs (./run.sh): the build's packages but the packaging tool and
# the tests'; the compiler and make, which debian/control leaves to
# build-essential. The tests' own (<!nocheck>) go with the test suites.
# The Debian package (scripts/package.sh): all of Build-Depends, with
# build-essential and debhelper, which dpkg-buildpackage checks for.
tarnwick_packages=(g++ make)
tarnwick_check_packages=()
tarnwick_package_packages=(build-essential)
while read -r kind package; do
    if [ "$package" = debhelper-compat ]; then
        tarnwick_package_packages+=(debhelper)
        continue
    fi
    tarnwick_package_packages+=("$package")
    if [ "$kind" = check ]; then
        tarnwick_check_packages+=("$package")
    else
        tarnwick_packages+=("$package")
    fi
done < <(tarnwick_build_depends)
# The test suites beyond the package build's unit tests: for the end-to-end
# test of the desktop window a virtual X server, a window manager (with
# fontconfig, whose cache its title bars need made first) and a way to type
# at it; and strace, which shows the tests that files reach the disk
# before their names.
tarnwick_test_packages=("${tarnwick_check_packages[@]}" xvfb xdotool strace openbox fontconfig)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes, of
# whatever version the release's clang is (14 on Debian 12, 19 on 13): the
# unversioned names, which both releases have, like clang-tidy below.
tarnwick_fuzz_packages=(clang libclang-rt-dev)
# scripts/lint.sh: clang-tidy with the project's .clang-tidy.
tarnwick_lint_packages=(clang-tidy)
# scripts/bench.sh: Google Benchmark.
tarnwick_bench_packages=(libbenchmark-dev)
# The validators the suite runs on the package and on what is installed.
tarnwick_package_test_packages=(desktop-file-utils appstream man-db lintian)

# scripts/web.sh: Emscripten, with tarnwick_packages, which bring CMake to
# drive it and CLI11 (header only) for the replay tool built for Node, and
# build the native programs that draw the page's icons; and esbuild, which
# bundles the page's modules. The browser build goes to build/web (the page
# at its top, CMake's files in build/web/cmake).
tarnwick_web_packages=(emscripten esbuild)
tarnwick_web_dir="${TARNWICK_WEB_DIR:-$tarnwick_build/web}"
# The browser tests: Debian's Chromium, driven by the npm package
# playwright-core (tests/web, see tarnwick_web_test_modules).
tarnwick_web_test_packages=(chromium)

tarnwick_missing_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ "${#missing[@]}" -eq 0 ] || printf '%s\n' "${missing[@]}"
}

tarnwick_install() {
    local missing
    mapfile -t missing < <(tarnwick_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "tarnwick: apt-get is not available; install these packages by hand: ${missing[*]}" >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "tarnwick: installing ${missing[*]} needs root, and sudo is not available" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "tarnwick: installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || return 1
}

# The options of the tested build. ./test.sh, .ci/run and scripts/web.sh
# (for the page's icons) all configure build/ with these, so none of them
# undoes another's settings; the test switches that they add change no
# compile flag.
tarnwick_tested_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON)

# tarnwick_build [CMAKE_OPTION]... : configures and builds the tested build.
tarnwick_build() {
    cmake -S "$tarnwick_root" -B "$tarnwick_build" "${tarnwick_tested_options[@]}" "$@" >/dev/null \
        && cmake --build "$tarnwick_build" -j "$(nproc 2>/dev/null || echo 2)"
}

# tarnwick_copy_tree DIR: copies the tree as it is into DIR: what git has
# and would take (the working files, new ones too, never the ignored
# builds), or, in a tree that is not a clone, everything but the builds.
tarnwick_copy_tree() {
    if [ "$(git -C "$tarnwick_root" rev-parse --show-toplevel 2>/dev/null)" = "$tarnwick_root" ]; then
        (cd "$tarnwick_root" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _ |
            tar -c --null -T - -f -) | tar -x -C "$1"
    else
        tar -c -C "$tarnwick_root" --exclude='./build*' --exclude=node_modules -f - . | tar -x -C "$1"
    fi
}

# tarnwick_lintian FILE...: lintian as the package is kept, warnings failing
# too. The metadata has no homepage, as the project has no site yet, which
# AppStream 1.0 (Debian 13) warns of; the lintian that runs it (Debian 13's)
# is told to leave the metadata to the suite's own check
# (tests/packaging/validate.sh metainfo), which takes that one warning as a
# note. An older lintian knows no such tag, and would fail on its name.
tarnwick_lintian() {
    local suppress=()
    if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
        suppress=(--suppress-tags appstream-metadata-validation-failed)
    fi
    lintian --fail-on error,warning "${suppress[@]}" "$@"
}

# npm, for what the page and its tests take from the npm registry: Debian's
# Node.js comes without it, and a Node.js from elsewhere brings its own.
tarnwick_npm() {
    command -v npm >/dev/null 2>&1 || tarnwick_install npm
}

# playwright-core into tests/web/node_modules from the committed lock file;
# nothing to do when it is there already. It drives Debian's chromium and
# never downloads a browser of its own.
tarnwick_web_test_modules() {
    local dir="$tarnwick_root/tests/web"
    if [ -f "$dir/node_modules/.package-lock.json" ] &&
        ! [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
        return 0
    fi
    tarnwick_npm || return 1
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
}
