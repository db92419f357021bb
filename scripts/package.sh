#!/usr/bin/env bash
# Builds the Debian package, build/tarnwick_VERSION_ARCH.deb, with CPack,
# the way Debian builds its own: a build of its own (build/package, no
# tests) with Debian's hardened compile and link flags, the programs in
# /usr/games, as Debian keeps games, and its dependencies from
# dpkg-shlibdeps. The same tree gives the same package byte for byte,
# wherever it lies: paths are mapped out of the programs and every file is
# dated SOURCE_DATE_EPOCH (the last commit's time unless it is set).
# Installs what is missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_package_packages[@]}"
package_build="$tarnwick_build/package"

# The time the package's files carry. Without git (a tree unpacked from an
# archive), the changelog's date, which a release sets.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ "$(git -C "$tarnwick_root" rev-parse --show-toplevel 2>/dev/null)" = "$tarnwick_root" ]; then
        SOURCE_DATE_EPOCH="$(git -C "$tarnwick_root" log -1 --format=%ct)"
    else
        SOURCE_DATE_EPOCH="$(date -d "$(sed -n 's/^ -- .*>  //p' "$tarnwick_root/packaging/changelog.in" | head -n 1)" +%s)"
    fi
fi
export SOURCE_DATE_EPOCH

# Debian's flags with every hardening feature. dpkg-buildflags maps the
# folder it runs in to "." (-ffile-prefix-map), so it runs at the top of the
# tree; a build folder outside the tree is mapped as well. CMake reads no
# CPPFLAGS, so they go in front of CXXFLAGS (the project has no C).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(cd "$tarnwick_root" && dpkg-buildflags --export=sh)"
case "$package_build/" in
"$tarnwick_root"/*) ;;
*) CXXFLAGS="$CXXFLAGS -ffile-prefix-map=$package_build=build-package" ;;
esac

# Files and folders made with the modes Debian's own builds give them.
umask 022
cmake -S "$tarnwick_root" -B "$package_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_INSTALL_PREFIX=/usr -DTARNWICK_INSTALL_BINDIR=games -DTARNWICK_DESKTOP_EXEC=/usr/games/tarnwick >/dev/null
cmake --build "$package_build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
rm -f "$tarnwick_build"/tarnwick_*.deb
(cd "$package_build" && cpack -G DEB -B "$tarnwick_build" >/dev/null)
rm -rf "$tarnwick_build/_CPack_Packages"
ls "$tarnwick_build"/tarnwick_*.deb
