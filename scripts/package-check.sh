#!/usr/bin/env bash
# Checks the Debian package as a user's machine would take it: on pristine
# Debian 12 and 13 roots (debootstrap's minbase, nothing but apt), installs
# build/tarnwick_*.deb with its dependencies, starts tarnwick as a user
# from the menu entry's Exec line under Xvfb, checks that its window
# appears with the entry's StartupWMClass as its class and with an icon,
# purges the package and checks that none of its files is left.
#
#   scripts/package-check.sh [SUITE]...    (default: bookworm trixie)
#
# Needs root (chroot, mount) and the network (the releases' packages).
# Builds the package first (scripts/package.sh). Each release's root is made
# once, in /tmp/pristine-debian-SUITE, and never changed: every check runs
# in a copy of it, removed afterwards.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "package-check: needs root, for chroot and mount" >&2
    exit 2
fi
suites=("$@")
[ "${#suites[@]}" -gt 0 ] || suites=(bookworm trixie)
tarnwick_install debootstrap
"$tarnwick_root/scripts/package.sh" >/dev/null
debs=("$tarnwick_build"/tarnwick_*.deb)
deb="${debs[0]}"

# The root of a release with nothing installed, made once.
pristine_root() {
    local suite="$1" pristine="/tmp/pristine-debian-$1" mirror
    if [ ! -x "$pristine/usr/bin/apt-get" ]; then
        mirror="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n 1)"
        rm -rf "$pristine"
        debootstrap --variant=minbase --include=ca-certificates "$suite" "$pristine" "$mirror" \
            >"$pristine.log" 2>&1 || { echo "debootstrap failed; see $pristine.log" >&2; return 1; }
        # This machine's package sources, for the release asked for.
        sed "s/bookworm/$suite/g" /etc/apt/sources.list.d/debian.sources \
            >"$pristine/etc/apt/sources.list.d/debian.sources"
        rm -f "$pristine/etc/apt/sources.list"
    fi
    echo "$pristine"
}

# What runs inside the copy, as root there: $1 is the package.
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
quietly apt-get install -y --no-install-recommends "$deb"
step "installed $(dpkg-query -W -f="\${Package} \${Version}" tarnwick), depending on $(dpkg-query -W -f="\${Depends}" tarnwick)"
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

quietly apt-get purge -y tarnwick
left=0
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder other packages own too stays, as it should.
    [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    echo "left after the purge: $path" >&2
    left=1
done </tmp/tarnwick.files
[ "$left" -eq 0 ] || exit 1
step "purged: none of its $(wc -l </tmp/tarnwick.files) paths is left"
'

root=
remove_root() {
    [ -n "$root" ] || return 0
    umount -l "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
    root=
}
trap remove_root EXIT

check_suite() {
    local suite="$1" pristine status=0
    pristine="$(pristine_root "$suite")"
    root="$(mktemp -d "/tmp/tarnwick-package-check-$suite.XXXXXX")"
    cp -a "$pristine/." "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    # This machine's certificate bundle, which a new machine here has too.
    [ -f /etc/ssl/certs/ca-certificates.crt ] && cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
    cp "$deb" "$root/tmp/"
    mount -t proc proc "$root/proc"
    echo "Debian $suite:"
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
        /bin/bash -c "$inside" _ "/tmp/$(basename "$deb")" || status=$?
    remove_root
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
echo "package-check: $(basename "$deb") installs, runs and is removed cleanly on ${suites[*]}"
