#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage, into
# build/package/: tarnwick_VERSION_ARCH.deb, its tarnwick-dbgsym, the
# source package (.dsc, the .orig and .debian tarballs), the .buildinfo
# and the .changes. The version names the release it is built on
# (1.0.0-1~deb12u1 on Debian 12, ~deb13u1 on 13), so that the packages of
# two releases have two names and apt orders them; the tree is left as it
# is, as the build runs in a copy of it (build/package/tarnwick-VERSION)
# whose debian/changelog gets the release's entry on top. Installs what is
# missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tarnwick_install "${tarnwick_package_packages[@]}"
package_dir="$tarnwick_build/package"

changelog() { dpkg-parsechangelog -l "$tarnwick_root/debian/changelog" -S "$1"; }
version="$(changelog Version)"
upstream="${version%-*}"
# The release's suffix and name, from os-release: ~debNNu1 and its codename
# on Debian, ~IDVERSION.1 elsewhere, none on a release without a number
# (Debian's testing and unstable).
mapfile -t release < <(
    source /etc/os-release
    suffix=
    if [ -n "${VERSION_ID:-}" ]; then
        if [ "$ID" = debian ]; then suffix="~deb${VERSION_ID}u1"; else suffix="~${ID}${VERSION_ID}.1"; fi
    fi
    printf '%s\n' "$suffix" "${VERSION_CODENAME:-unstable}" "${PRETTY_NAME:-$ID}"
)

# The tree as it is, in a folder of the source package's name: what git has
# and would take, else everything but the builds.
rm -rf "$package_dir"
source_dir="$package_dir/tarnwick-$upstream"
mkdir -p "$source_dir"
tarnwick_copy_tree "$source_dir"

# The release's entry, dated SOURCE_DATE_EPOCH when it is set, else by the
# last commit, else (a tree unpacked from an archive) a second after the
# entry under it: dpkg-buildpackage dates every file of the package by the
# top entry, so that the same tree gives the same package wherever and
# whenever it is built.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ "$(git -C "$tarnwick_root" rev-parse --show-toplevel 2>/dev/null)" = "$tarnwick_root" ]; then
        SOURCE_DATE_EPOCH="$(git -C "$tarnwick_root" log -1 --format=%ct)"
    else
        SOURCE_DATE_EPOCH="$(($(changelog Timestamp) + 1))"
    fi
fi
export SOURCE_DATE_EPOCH
{
    printf 'tarnwick (%s%s) %s; urgency=medium\n\n  * Built for %s.\n\n -- %s  %s\n\n' \
        "$version" "${release[0]}" "${release[1]}" "${release[2]}" "$(changelog Maintainer)" \
        "$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")"
    cat "$tarnwick_root/debian/changelog"
} >"$source_dir/debian/changelog"

# The upstream tarball: the copy without debian/, its members in one order,
# with one owner and the entry's time.
tar -C "$package_dir" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --exclude="tarnwick-$upstream/debian" -cf - "tarnwick-$upstream" | xz -9 >"$package_dir/tarnwick_$upstream.orig.tar.xz"

(cd "$source_dir" && dpkg-buildpackage -us -uc -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}") \
    >"$package_dir/build.log" 2>&1 || { tail -n 40 "$package_dir/build.log" >&2; exit 1; }
ls "$package_dir"/tarnwick_*.deb
