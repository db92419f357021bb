#!/usr/bin/env bash
# The checks of what is installed and packaged, one per call:
#
#   validate.sh CHECK SOURCE_DIR BUILD_DIR
#
# CHECK is desktop, metainfo, man, completion, install, copyright, lintian,
# hardening or reproducible. Each fails (exit 1) with the validator's own
# words, or its own where there is no validator. The package's checks read
# what scripts/package.sh left in BUILD_DIR/package.
set -euo pipefail
check="$1" source="$(cd "$2" && pwd)" build="$(cd "$3" && pwd)"
id=org.tarnwick.Tarnwick

case "$check" in
desktop)
    desktop-file-validate "$build/packaging/$id.desktop"
    ;;
metainfo)
    # With the network: any URL in it must resolve. It has none, as the
    # project has no site yet, which AppStream 1.0 (Debian 13) warns of:
    # that alone is taken as a note (an older one knows no such warning).
    override=()
    [[ "$(appstreamcli --version)" =~ version:\ 0\. ]] || override=(--override=url-homepage-missing=info)
    appstreamcli validate --pedantic "${override[@]}" "$build/packaging/$id.metainfo.xml"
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
    # The sections both pages have come in one order.
    sections() { sed -n 's/^\.SH //p' "$build/packaging/$1"; }
    shared="$(grep -xF -f <(sections tarnwick-replay.6) <(sections tarnwick.6) || true)"
    other="$(grep -xF -f <(sections tarnwick.6) <(sections tarnwick-replay.6) || true)"
    [ "$shared" = "$other" ] || { printf 'the man pages order their sections apart:\n%s\n--\n%s\n' "$shared" "$other" >&2; exit 1; }
    ;;
completion)
    # Each line is completed as bash would, in a bare bash with the
    # program's completion sourced, in a folder of a few files.
    words="$(mktemp -d)"
    trap 'rm -rf "$words"' EXIT
    mkdir "$words/folder"
    touch "$words/flight.txt" "$words/home.world" "$words/map.png" "$words/settings.toml"
    complete_line() {
        (cd "$words" && bash --norc --noprofile -c '
            # compopt works only while bash itself completes.
            compopt() { :; }
            source "$1"
            COMP_LINE=$2
            COMP_POINT=${#COMP_LINE}
            read -ra COMP_WORDS <<<"$COMP_LINE"
            [[ $COMP_LINE == *[[:space:]] ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            function=$(complete -p "${COMP_WORDS[0]}" | sed -E "s/.* -F ([^ ]+) .*/\1/")
            "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' \
            _ "$source/packaging/completion/${1%% *}" "$1")
    }
    failed=0
    expect() {
        local got
        got="$(complete_line "$1")"
        [ "$got" = "$2" ] || { printf 'completing "%s" offers "%s", not "%s"\n' "$1" "$got" "$2" >&2; failed=1; }
    }
    # The options each offers are those of its --help.
    for program in tarnwick tarnwick-replay; do
        expect "$program -" "$(LC_ALL=C "$build/$program" --help | sed -nE 's/^  (-[^ ]*).*/\1/p' | tr ',' '\n' |
            sort | paste -sd " ")"
    done
    expect "tarnwick --sc" "--scale --screenshots"
    expect "tarnwick --scale " "4:3 integer integer-4:3"
    expect "tarnwick --scale integer-" "integer-4:3"
    # Bash puts the reply after the last colon or equals sign.
    expect "tarnwick --scale 4:" "3"
    expect "tarnwick --scale=in" "integer integer-4:3"
    expect "tarnwick --scale=integer-4:" "3"
    expect "tarnwick --world " "folder home.world"
    expect "tarnwick --config=" "folder settings.toml"
    expect "tarnwick --record f" "flight.txt folder"
    expect "tarnwick --screenshots " "folder"
    expect "tarnwick --fps " ""
    expect "tarnwick-replay " "flight.txt folder home.world map.png settings.toml"
    expect "tarnwick-replay --gi" "--gif --gif-every"
    expect "tarnwick-replay --vi" "--video --video-scale"
    expect "tarnwick-replay --world-map " "folder map.png"
    expect "tarnwick-replay --check-world " "folder home.world"
    expect "tarnwick-replay --out=" "folder"
    expect "tarnwick-replay --dump " ""
    exit "$failed"
    ;;
install)
    dest="$(mktemp -d)"
    trap 'rm -rf "$dest"' EXIT
    DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
    for file in bin/tarnwick bin/tarnwick-replay share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
        share/man/man6/tarnwick.6.gz share/man/man6/tarnwick-replay.6.gz share/doc/tarnwick/copyright \
        share/bash-completion/completions/tarnwick share/bash-completion/completions/tarnwick-replay; do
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
    changes=("$build"/package/tarnwick_*.changes)
    [ -f "${changes[0]}" ] || { echo "no package in $build/package: run scripts/package.sh" >&2; exit 1; }
    debs=("$build"/package/tarnwick_*.deb)
    # The set Debian's own builds give: the package, its debug symbols, the
    # source package and the build's record, compressed with xz.
    for file in "${debs[0]%_*}_$(dpkg --print-architecture).buildinfo" "${debs[0]%_*}.dsc" \
        "$build/package/tarnwick-dbgsym_${debs[0]#*/tarnwick_}"; do
        [ -f "$file" ] || { echo "scripts/package.sh made no $(basename "$file")" >&2; exit 1; }
    done
    ar t "${debs[0]}" | grep -qx data.tar.xz || { echo "the package's data is not xz" >&2; exit 1; }
    # Its version is the programs' own, with the Debian revision and the
    # release it is built on.
    upstream="$(sed -n 's/^set(TARNWICK_VERSION \(.*\))$/\1/p' "$source/cmake/version.cmake")"
    version="$(dpkg-deb -f "${debs[0]}" Version)"
    release="$(. /etc/os-release && echo "${VERSION_ID:+~deb${VERSION_ID}u1}")"
    [[ "$version" == "$upstream"-*"$release" ]] ||
        { echo "the package's version $version is not $upstream-REVISION$release" >&2; exit 1; }
    # Warnings fail too, on the source and on the binaries: the package is
    # kept free of them.
    source "$source/scripts/setup.sh"
    tarnwick_lintian "${changes[@]}"
    ;;
copyright)
    # Third-party code compiled into the programs (and into the page, when
    # it is built) must have its entry in debian/copyright: every package
    # whose headers the build includes, other than the C and C++ runtime's
    # and the compilers' own, is named in a paragraph's "Package: NAME."
    # unless it is a shared library the programs load (or comes with one),
    # whose notice its own package carries.
    depfiles() { find "$@" -name '*.o.d' -print0 2>/dev/null | xargs -0 -r cat | tr ' \\' '\n\n' | grep '^/' | sort -u; }
    owners() {
        local paths
        mapfile -t paths < <(xargs -r realpath -e 2>/dev/null | grep -v -e "^$build/" -e "^$source/" | sort -u)
        {
            printf '%s\n' "${paths[@]}" | grep -q -e '^/usr/share/emscripten/' -e '/emscripten/cache/sysroot/' &&
                echo emscripten
            printf '%s\n' "${paths[@]}" | grep -v -e '^/usr/share/emscripten/' -e '/emscripten/cache/sysroot/' |
                xargs -r dpkg -S 2>/dev/null | sed 's/: .*//; s/, /\n/g'
        } | sed 's/:.*//' | sort -u |
            grep -vE '^(libc6-dev|linux-libc-dev|libstdc\+\+-[0-9]+-dev|libgcc-[0-9]+-dev|libclang-common-[0-9]+-dev)$' || true
    }
    targets=()
    for target in tarnwick tarnwick-replay tarnwick_core tarnwick_host_common tarnwick_sdl tarnwick_replay; do
        targets+=("$build/CMakeFiles/$target.dir")
    done
    mapfile -t native < <(depfiles "${targets[@]}" | owners)
    [ "${#native[@]}" -gt 0 ] || { echo "no compiled headers found in $build" >&2; exit 1; }
    # The shared libraries the programs load, and the packages of their
    # headers with what those depend on.
    needed="$(for program in tarnwick tarnwick-replay; do
        LC_ALL=C readelf -d "$build/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
    done | sort -u)"
    loaded=()
    for package in "${native[@]}"; do
        while read -r library; do
            soname="$(LC_ALL=C readelf -d "$library" 2>/dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
            if [ -n "$soname" ] && grep -qxF "$soname" <<<"$needed"; then
                loaded+=("$package")
                mapfile -t -O "${#loaded[@]}" loaded < <(dpkg-query -W -f='${Depends}' "$package" |
                    tr ',' '\n' | sed -E 's/^ *//; s/[ :|].*//')
                break
            fi
        done < <(dpkg -L "$package" | grep '\.so$')
    done
    web=()
    [ -d "$build/web/cmake/CMakeFiles" ] && mapfile -t web < <(depfiles "$build/web/cmake/CMakeFiles" | owners)
    listed="$(sed -n 's/.*Package: \([^ .,]*\).*/\1/p' "$source/debian/copyright")"
    failed=0
    for package in "${native[@]}" "${web[@]}"; do
        grep -qxF "$package" <<<"$listed" && continue
        printf '%s\n' "${loaded[@]}" | grep -qxF "$package" && continue
        echo "compiled in without its entry in debian/copyright: $package" >&2
        failed=1
    done
    exit "$failed"
    ;;
hardening)
    # What hardening-check reads in a program, read with readelf: PIE, the
    # whole relocation table read-only before main (RELRO with BIND_NOW), the
    # stack protector's and the fortified functions' symbols.
    debs=("$build"/package/tarnwick_*.deb)
    [ -f "${debs[0]}" ] || { echo "no package in $build/package: run scripts/package.sh" >&2; exit 1; }
    unpacked="$(mktemp -d)"
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "${debs[0]}" "$unpacked"
    failed=0
    for program in tarnwick tarnwick-replay; do
        elf="$unpacked/usr/games/$program"
        dynamic="$(LC_ALL=C readelf -d "$elf")"
        symbols="$(LC_ALL=C readelf --dyn-syms -W "$elf")"
        missing=()
        LC_ALL=C readelf -h "$elf" | grep -q 'Type: *DYN' && grep -q 'Flags: .*PIE' <<<"$dynamic" || missing+=(PIE)
        LC_ALL=C readelf -l -W "$elf" | grep -q GNU_RELRO || missing+=(RELRO)
        grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || missing+=(BIND_NOW)
        grep -q ' __stack_chk_fail' <<<"$symbols" || missing+=("stack protector")
        grep -qE ' __[a-z_]+_chk(@|$)' <<<"$symbols" || missing+=(fortify)
        if [ "${#missing[@]}" -gt 0 ]; then
            printf '%s is built without: %s\n' "$program" "$(IFS=,; echo "${missing[*]}")" >&2
            failed=1
        fi
    done
    exit "$failed"
    ;;
reproducible)
    # The package built twice, from two copies of the tree in folders of
    # other names and lengths, one with its build folder inside the copy
    # (build/, the default) and one with it outside (TARNWICK_BUILD_DIR),
    # must come out the same byte for byte, its debug symbols too. Both take
    # the source's date, as package.sh would, and skip the unit tests, which
    # change nothing in the package.
    copies="$(mktemp -d)"
    trap 'rm -rf "$copies"' EXIT
    source "$source/scripts/setup.sh"
    if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
        SOURCE_DATE_EPOCH="$(git -C "$source" log -1 --format=%ct)"
        export SOURCE_DATE_EPOCH
    fi
    first="$copies/a/tarnwick" second="$copies/second-copy/of/tarnwick"
    mkdir -p "$first" "$second"
    tarnwick_copy_tree "$first"
    tarnwick_copy_tree "$second"
    for build_dir in "$first/build" "$copies/outside/the/tree"; do
        copy="$first"
        [ "$build_dir" = "$first/build" ] || copy="$second"
        TARNWICK_BUILD_DIR="$build_dir" DEB_BUILD_OPTIONS=nocheck "$copy/scripts/package.sh" \
            >"$copies/package.log" 2>&1 || { cat "$copies/package.log" >&2; exit 1; }
    done
    failed=0
    for deb in "$first"/build/package/*.deb; do
        other="$copies/outside/the/tree/package/$(basename "$deb")"
        cmp -s "$deb" "$other" && continue
        failed=1
        echo "$(basename "$deb") differs between the two builds; the files that differ:" >&2
        for package in "$deb" "$other"; do
            mkdir "$package.d"
            dpkg-deb -R "$package" "$package.d"
        done
        (cd "$deb.d" && find . -type f -print0 | xargs -0 md5sum) >"$copies/first.md5"
        (cd "$other.d" && md5sum -c --quiet "$copies/first.md5" 2>/dev/null) >&2 || true
        dpkg-deb -c "$deb" >"$copies/first.list"
        dpkg-deb -c "$other" | diff "$copies/first.list" - | head -n 20 >&2 || true
    done
    exit "$failed"
    ;;
*)
    echo "usage: validate.sh desktop|metainfo|man|completion|install|copyright|lintian|hardening|reproducible" \
        "SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
