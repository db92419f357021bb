#!/usr/bin/env bash
# Builds the Debian package, build/tarnwick_VERSION_ARCH.deb, with CPack:
# a build of its own (build/package, no tests) with the programs in
# /usr/games, as Debian keeps games; its dependencies come from
# dpkg-shlibdeps. Installs what is missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_packages[@]}" "${tarnwick_package_packages[@]}"
package_build="$tarnwick_build/package"
cmake -S "$tarnwick_root" -B "$package_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=OFF \
    -DTARNWICK_INSTALL_BINDIR=games -DTARNWICK_DESKTOP_EXEC=/usr/games/tarnwick >/dev/null
cmake --build "$package_build" -j "$(nproc 2>/dev/null || echo 2)"
rm -f "$tarnwick_build"/tarnwick_*.deb
(cd "$package_build" && cpack -G DEB -B "$tarnwick_build" >/dev/null)
rm -rf "$tarnwick_build/_CPack_Packages"
ls "$tarnwick_build"/tarnwick_*.deb
