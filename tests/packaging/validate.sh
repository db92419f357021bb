#!/usr/bin/env bash
# The checks of what is installed and packaged, one per call:
#
#   validate.sh desktop|metainfo|man|install|lintian SOURCE_DIR BUILD_DIR
#
# Each fails (exit 1) with the validator's own words.
set -euo pipefail
check="$1" source="$2" build="$3"
id=org.tarnwick.Tarnwick

case "$check" in
desktop)
    desktop-file-validate "$build/packaging/$id.desktop"
    ;;
metainfo)
    appstreamcli validate --no-net "$build/packaging/$id.metainfo.xml"
    ;;
man)
    # man prints its warnings (groff's) on standard error; any is a failure.
    for page in tarnwick.6 tarnwick-replay.6; do
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$build/packaging/$page" 2>&1 >/dev/null)"
        if [ -n "$warnings" ]; then
            printf '%s: %s\n' "$page" "$warnings" >&2
            exit 1
        fi
    done
    ;;
install)
    dest="$(mktemp -d)"
    trap 'rm -rf "$dest"' EXIT
    DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
    for file in bin/tarnwick bin/tarnwick-replay share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
        share/man/man6/tarnwick.6.gz share/man/man6/tarnwick-replay.6.gz share/doc/tarnwick/copyright; do
        [ -f "$dest/usr/$file" ] || { echo "not installed: $file" >&2; exit 1; }
    done
    for size in 16 32 48 64 128 192 256 512; do
        icon="$dest/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        [ -f "$icon" ] || { echo "no ${size}x${size} icon" >&2; exit 1; }
        # The PNG header holds the size: bytes 16 to 23, width then height.
        [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
            { echo "the ${size}x${size} icon has another size" >&2; exit 1; }
    done
    # Every shipped world, and each loads with the installed tool.
    for world in "$source"/scripts/worlds/*.world; do
        installed="$dest/usr/share/tarnwick/worlds/$(basename "$world")"
        [ -f "$installed" ] || { echo "not installed: share/tarnwick/worlds/$(basename "$world")" >&2; exit 1; }
        "$dest/usr/bin/tarnwick-replay" --world "$installed" --print-world >/dev/null
    done
    version="$("$dest/usr/bin/tarnwick" --version)"
    [[ "$version" == "tarnwick "* ]] || { echo "tarnwick --version printed: $version" >&2; exit 1; }
    "$dest/usr/bin/tarnwick-replay" --version >/dev/null
    ;;
lintian)
    debs=("$build"/tarnwick_*.deb)
    [ -f "${debs[0]}" ] || { echo "no package in $build: run scripts/package.sh" >&2; exit 1; }
    # Warnings fail too: the package is kept free of them.
    lintian --fail-on error,warning "${debs[@]}"
    ;;
*)
    echo "usage: validate.sh desktop|metainfo|man|install|lintian SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
