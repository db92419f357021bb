#!/usr/bin/env bash
# What the window costs and how fast it flies, in a virtual X server: the
# frames per second of a played ten-second flight (the time of a one-frame
# flight, start-up and shutdown, taken off), the CPU it uses while flying,
# and the CPU of the title screen left alone; each CPU figure with the X
# server's own beside it, since drawing the window costs the server too.
# Needs build/tarnwick (./test.sh builds it; TARNWICK=build/run/tarnwick
# takes ./run.sh's) and Xvfb.
#
#   bench/window_pace.sh [TARNWICK-OPTION]...     e.g. --fps 144, --window 640x480
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tarnwick="${TARNWICK:-$root/build/tarnwick}"
work="$(mktemp -d)"
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
display=""
for _ in $(seq 100); do display="$(head -n1 "$work/displayfd" 2>/dev/null || true)"; [ -n "$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"

# CPU seconds (user + system) a process has used so far; fails once it has
# ended.
cpu() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); if ($1 == "Z") exit 1; print ($12 + $13) / hz }' \
        "/proc/$1/stat" 2>/dev/null
}
now() { date +%s.%N; }

# The share of a core that process PID and the X server use over the next
# SECONDS, or until the process ends if it ends sooner: "PROCESS XVFB".
usage() {  # PID SECONDS
    local c1 x1 t1 c2 x2 t2 c x i
    c1=$(cpu "$1") && x1=$(cpu $xvfb) && t1=$(now) || { echo "nan nan"; return; }
    c2=$c1 x2=$x1 t2=$t1
    for ((i = 0; i < 10 * $2; ++i)); do
        sleep 0.1
        c=$(cpu "$1") && x=$(cpu $xvfb) || break
        c2=$c x2=$x t2=$(now)
    done
    awk -v c1="$c1" -v c2="$c2" -v x1="$x1" -v x2="$x2" -v t1="$t1" -v t2="$t2" \
        'BEGIN { if (t2 == t1) print "nan nan"; else print 100 * (c2 - c1) / (t2 - t1), 100 * (x2 - x1) / (t2 - t1) }'
}

played() {  # FRAMES [OPTION]... -> seconds from start to exit
    local frames=$1 start end
    shift
    printf '# %s frames\n%s 150 0 A\n' "$frames" "$frames" > "$work/flight.txt"
    start=$(now)
    "$tarnwick" --play "$work/flight.txt" "$@" >/dev/null 2>&1 || true
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
# About ten seconds of flight at the rate asked for (--fps N among the
# options; 60 when none is given; 20000 frames when unpaced, a few seconds
# where the window draws its own pixels).
fps=60
for ((i = 1; i <= $#; ++i)); do
    case "${!i}" in
    --fps) j=$((i + 1)); fps="${!j}" ;;
    --fps=*) fps="${!i#--fps=}" ;;
    esac
done
frames=$((fps > 0 ? 10 * fps : 20000))
one=$(played 1 "$@")
printf '# %s frames\n%s 150 0 A\n' "$frames" "$frames" > "$work/flight.txt"
start=$(now)
"$tarnwick" --play "$work/flight.txt" "$@" >/dev/null 2>&1 &
pid=$!
sleep 2
read -r flying flyingXvfb < <(usage $pid 3)
wait $pid || true
end=$(now)
awk -v n="$frames" -v one="$one" -v a="$start" -v b="$end" -v c="$flying" -v x="$flyingXvfb" 'BEGIN {
    printf "flying: %.1f frames/s (%d frames in %.2f s after start-up), CPU %.1f%% of a core (Xvfb %.1f%%)\n",
        (n - 1) / ((b - a) - one), n, (b - a) - one, c, x }'

"$tarnwick" "$@" >/dev/null 2>&1 &
pid=$!
sleep 3
read -r title titleXvfb < <(usage $pid 5)
kill $pid
awk -v c="$title" -v x="$titleXvfb" 'BEGIN { printf "title screen: CPU %.1f%% of a core (Xvfb %.1f%%)\n", c, x }'
