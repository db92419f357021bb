#!/usr/bin/env bash
# The checks of what is installed and packaged, one per call:
#
#   validate.sh CHECK SOURCE_DIR BUILD_DIR
#
# CHECK is desktop, metainfo, man, completion, install, lintian, hardening
# or reproducible. Each fails (exit 1) with the validator's own words, or
# its own where there is no validator.
set -euo pipefail
check="$1" source="$(cd "$2" && pwd)" build="$(cd "$3" && pwd)"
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
    debs=("$build"/tarnwick_*.deb)
    [ -f "${debs[0]}" ] || { echo "no package in $build: run scripts/package.sh" >&2; exit 1; }
    # Warnings fail too: the package is kept free of them.
    lintian --fail-on error,warning "${debs[@]}"
    ;;
hardening)
    # What hardening-check reads in a program, read with readelf: PIE, the
    # whole relocation table read-only before main (RELRO with BIND_NOW), the
    # stack protector's and the fortified functions' symbols.
    debs=("$build"/tarnwick_*.deb)
    [ -f "${debs[0]}" ] || { echo "no package in $build: run scripts/package.sh" >&2; exit 1; }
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
    # other names and lengths, must come out the same byte for byte. Both
    # take the source's date, as package.sh would.
    copies="$(mktemp -d)"
    trap 'rm -rf "$copies"' EXIT
    in_git=false
    if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
        in_git=true
        SOURCE_DATE_EPOCH="$(git -C "$source" log -1 --format=%ct)"
        export SOURCE_DATE_EPOCH
    fi
    for copy in a/tarnwick second-copy/of/tarnwick; do
        mkdir -p "$copies/$copy"
        # The tree as it is: what git has and would take, else everything
        # but the builds.
        if "$in_git"; then
            (cd "$source" && git ls-files -z --cached --others --exclude-standard |
                xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _ |
                tar -c --null -T - -f -) | tar -x -C "$copies/$copy"
        else
            tar -c -C "$source" --exclude='./build*' --exclude=node_modules -f - . | tar -x -C "$copies/$copy"
        fi
    done
    for copy in a/tarnwick second-copy/of/tarnwick; do
        TARNWICK_BUILD_DIR= "$copies/$copy/scripts/package.sh" >"$copies/$(dirname "$copy").log" 2>&1 ||
            { cat "$copies/$(dirname "$copy").log" >&2; exit 1; }
    done
    first=("$copies"/a/tarnwick/build/tarnwick_*.deb)
    second=("$copies"/second-copy/of/tarnwick/build/tarnwick_*.deb)
    if ! cmp -s "${first[0]}" "${second[0]}"; then
        echo "two builds of one tree give different packages; the files that differ:" >&2
        for deb in "${first[0]}" "${second[0]}"; do
            mkdir "$deb.d"
            dpkg-deb -R "$deb" "$deb.d"
        done
        (cd "${first[0]}.d" && find . -type f -print0 | xargs -0 md5sum) >"$copies/first.md5"
        (cd "${second[0]}.d" && md5sum -c --quiet "$copies/first.md5" 2>/dev/null) >&2 || true
        dpkg-deb -c "${first[0]}" >"$copies/first.list"
        dpkg-deb -c "${second[0]}" | diff "$copies/first.list" - | head -n 20 >&2 || true
        exit 1
    fi
    ;;
*)
    echo "usage: validate.sh desktop|metainfo|man|completion|install|lintian|hardening|reproducible SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
