#!/usr/bin/env bash
# Checks the Debian package as Debian would build it and a user's machine
# would take it, on fresh Debian 12 and 13 roots (debootstrap's minbase
# with git, nothing but bash, git and apt), made anew under a private
# folder each run: in one root, runs the set-up and the package build
# (scripts/package.sh, from a copy of the tree as it is) and lintian on
# what it made; in another,
# installs the package with the README's command (recommends and all),
# starts tarnwick as a user from the menu entry's Exec line under Xvfb,
# checks that its window appears with the entry's StartupWMClass as its
# class and with an icon, removes the package with apt-get remove and
# checks that none of its files is left.
#
#   scripts/package-check.sh [SUITE]...    (default: bookworm trixie)
#
# Needs root (debootstrap, chroot, mount) and the network (the releases'
# packages); takes some minutes a release. Keeps each release's packages in
# build/package-check/SUITE/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "package-check: needs root, for debootstrap, chroot and mount" >&2
    exit 2
fi
suites=("$@")
[ "${#suites[@]}" -gt 0 ] || suites=(bookworm trixie)
tarnwick_install debootstrap
work="$(mktemp -d)"
mounted=()
# Unmounts what the roots have mounted and removes them: each release's at
# its end, and everything at the end of the run.
remove_roots() {
    local mount
    for mount in "${mounted[@]}"; do umount -l "$mount" 2>/dev/null || true; done
    mounted=()
    rm -rf --one-file-system "${@:-$work}"
}
trap remove_roots EXIT

# A root of the release with nothing installed, made fresh.
pristine_root() {
    local suite="$1" pristine="$work/pristine-$1" mirror
    mirror="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n 1)"
    debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$pristine" "$mirror" \
        >"$work/debootstrap-$suite.log" 2>&1 ||
        { cat "$work/debootstrap-$suite.log" >&2; echo "debootstrap failed" >&2; return 1; }
    # This machine's package sources, for the release asked for.
    sed "s/bookworm/$suite/g" /etc/apt/sources.list.d/debian.sources \
        >"$pristine/etc/apt/sources.list.d/debian.sources"
    rm -f "$pristine/etc/apt/sources.list"
}

# new_root SUITE NAME: makes $root a copy of the release's pristine root,
# with this machine's name servers and certificate bundle, which a new
# machine here has too, and /proc, /sys and /dev.
new_root() {
    local mount
    root="$work/$1-$2"
    cp -a "$work/pristine-$1" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    [ -f /etc/ssl/certs/ca-certificates.crt ] && cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
    mount -t proc proc "$root/proc" && mounted=("$root/proc" "${mounted[@]}")
    for mount in sys dev dev/pts; do
        mount --bind "/$mount" "$root/$mount" && mounted=("$root/$mount" "${mounted[@]}")
    done
}

# in_root ROOT SCRIPT ARG...: runs SCRIPT with bash inside ROOT, as root
# there, in a bare environment but for the build's parallelism.
in_root() {
    local root="$1"
    shift
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} /bin/bash -c "$@"
}

# What builds the package, in the tree's copy at /root/tarnwick.
build='
set -euo pipefail
cd /root/tarnwick
SECONDS=0
scripts/package.sh >/root/package.log 2>&1 || { tail -n 40 /root/package.log >&2; exit 1; }
deb="$(ls build/package/tarnwick_*.deb)"
printf "  built %s (%s bytes) in %s s\n" "${deb##*/}" "$(stat -c %s "$deb")" "$SECONDS"
# The release'"'"'s own lintian, on the source and the binaries, as the
# suite runs it.
source scripts/setup.sh
tarnwick_install lintian >/root/lintian-install.log 2>&1 || { cat /root/lintian-install.log >&2; exit 1; }
tarnwick_lintian build/package/tarnwick_*.changes 2>&1 | { grep -v "^running with root privileges" || true; }
printf "  lintian %s: no errors, no warnings\n" "$(dpkg-query -W -f="\${Version}" lintian)"
'

# What installs, starts and removes it, in the second root: $1 is the
# package.
inside='
set -euo pipefail
deb="$1"
export DEBIAN_FRONTEND=noninteractive
step() { printf "  %s\n" "$*"; }
# apt'"'"'s words only when it fails: a root without a terminal or an init
# system makes it say much that does not matter.
quietly() { "$@" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log >&2; return 1; }; }
quietly apt-get update
# The check'"'"'s own tools come first, so that what the package brings and
# leaves is told apart from them.
quietly apt-get install -y --no-install-recommends xvfb x11-utils
# As the README has it.
before="$(dpkg-query -W -f="\${Package}\n" | wc -l)"
quietly apt-get install -y "$deb"
step "installed $(dpkg-query -W -f="\${Package} \${Version}" tarnwick) with $(($(dpkg-query -W -f="\${Package}\n" | wc -l) - before)) packages, depending on $(dpkg-query -W -f="\${Depends}" tarnwick)"
dpkg -L tarnwick >/tmp/tarnwick.files

entry=/usr/share/applications/org.tarnwick.Tarnwick.desktop
exec_line="$(sed -n "s/^Exec=//p" "$entry")"
wm_class="$(sed -n "s/^StartupWMClass=//p" "$entry")"
[ -n "$wm_class" ] || { echo "the menu entry has no StartupWMClass" >&2; exit 1; }
# The entry'"'"'s field codes stand for files and addresses it is given:
# none here.
read -ra command <<<"${exec_line//%[fFuUick]/}"
useradd --create-home player
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 /tmp/display)"
# As the user, in this very process (setpriv and env exec), so that its
# status and signals are the program'"'"'s own.
setpriv --reuid=player --regid=player --init-groups env HOME=/home/player DISPLAY="$DISPLAY" "${command[@]}" \
    2>/tmp/tarnwick.stderr &
tarnwick=$!
window=
for _ in $(seq 150); do
    # awk reads to the end: xwininfo must not be cut off, which would fail
    # the pipe.
    window="$(xwininfo -root -tree | awk "/\"Tarnwick\": \\(/ && !found { print \$1; found = 1 }")"
    [ -n "$window" ] && xwininfo -id "$window" | grep -q "Map State: IsViewable" && break
    window=
    sleep 0.1
done
[ -n "$window" ] || { echo "no window from \"$exec_line\"; its stderr:" >&2; cat /tmp/tarnwick.stderr >&2; exit 1; }
class="$(xprop -id "$window" WM_CLASS)"
[[ "$class" == *", \"$wm_class\"" ]] || { echo "the window has $class, not the class $wm_class" >&2; exit 1; }
icon="$(xprop -id "$window" -notype 32c _NET_WM_ICON)"
[[ "$icon" == "_NET_WM_ICON = 64, 64, "* ]] || { echo "the window has no 64x64 icon: ${icon:0:80}" >&2; exit 1; }
step "\"$exec_line\" opened its window $window: $class, a 64x64 icon"
# Until the window is fully open SIGTERM ends the program at once; from
# then on it ends the flight, with status 0. The program has taken the
# signal over when its bit (1 << 14) shows in SigCgt.
for _ in $(seq 150); do
    caught="$(sed -n "s/^SigCgt:\t//p" "/proc/$tarnwick/status")"
    (( 0x$caught & 0x4000 )) && break
    sleep 0.1
done
kill -TERM "$tarnwick"
status=0
wait "$tarnwick" || status=$?
[ "$status" -eq 0 ] || { echo "tarnwick ended with status $status on SIGTERM" >&2; cat /tmp/tarnwick.stderr >&2; exit 1; }
[ ! -s /tmp/tarnwick.stderr ] || { echo "tarnwick wrote on stderr:" >&2; cat /tmp/tarnwick.stderr >&2; exit 1; }
kill "$xvfb"

quietly apt-get remove -y tarnwick
left=0
while read -r path; do
    # dpkg lists the root as "/.", which every package has.
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder other packages own too stays, as it should.
    [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    echo "left after apt-get remove: $path" >&2
    left=1
done </tmp/tarnwick.files
[ "$left" -eq 0 ] || exit 1
[ -z "$(dpkg-query -W -f="\${Status}" tarnwick 2>/dev/null | grep -v "not-installed")" ] ||
    { echo "apt-get remove left tarnwick as $(dpkg-query -W -f="\${Status}" tarnwick)" >&2; exit 1; }
step "removed: none of its $(wc -l </tmp/tarnwick.files) paths is left"
'

check_suite() {
    local suite="$1" builder player deb kept="$tarnwick_build/package-check/$1" status=0
    echo "Debian $suite:"
    pristine_root "$suite" || return 1
    new_root "$suite" build
    builder="$root"
    mkdir "$builder/root/tarnwick"
    tarnwick_copy_tree "$builder/root/tarnwick"
    if in_root "$builder" "$build"; then
        rm -rf "$kept"
        mkdir -p "$kept"
        cp "$builder"/root/tarnwick/build/package/*.deb "$builder"/root/tarnwick/build/package/*.buildinfo "$kept/"
        new_root "$suite" player
        player="$root"
        deb="$(cd "$kept" && ls tarnwick_*.deb)"
        cp "$kept/$deb" "$player/tmp/"
        in_root "$player" "$inside" _ "/tmp/$deb" || status=$?
    else
        status=1
    fi
    remove_roots "$work"/*
    return "$status"
}

failed=()
for suite in "${suites[@]}"; do
    check_suite "$suite" || failed+=("$suite")
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "package-check: failed on ${failed[*]}" >&2
    exit 1
fi
echo "package-check: the package builds, installs, runs and is removed cleanly on ${suites[*]}"
