#!/usr/bin/env bash
# What the window costs while it flies over a world, in a virtual X server:
# for each way of putting the page on view (TARNWICK_PRESENT=window-surface
# and renderer) and each --scale mode, the share of a core that tarnwick and
# the X server use flying the world tour in the built-in world and the
# limits tour in the densest shipped world, summed over every thread from
# /proc/PID/task/*/schedstat (nanoseconds on the CPU) over at least ten
# seconds of flight, the first second of each run (start-up) left out.
# Beside each: the most threads the program had and its largest resident
# size. Then, for the way the window picks itself, the milliseconds from
# start to the first picture (the median of five starts, the title screen
# read back from the server).
# Needs build/tarnwick (TARNWICK=... names another), Xvfb and a C++
# compiler with Xlib's headers.
#
#   bench/window_pace.sh [TARNWICK-OPTION]...      e.g. --fps 144
#
# PRESENTS, SCALES and FLIGHTS (world-tour limits-tour) choose fewer runs;
# SECONDS_EACH caps each run's measured seconds (none: the whole flight).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tarnwick="${TARNWICK:-$root/build/tarnwick}"
presents="${PRESENTS:-window-surface renderer}"
scales="${SCALES:-4:3 integer integer-4:3}"
flights="${FLIGHTS:-world-tour limits-tour}"
seconds_each="${SECONDS_EACH:-0}"
work="$(mktemp -d)"
c++ -O2 -o "$work/first_picture" "$root/bench/first_picture.cpp" -lX11
exec 3<> "$work/displayfd"
# A black root, so that the first picture is the first pixel of colour.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
display=""
for _ in $(seq 100); do display="$(head -n1 "$work/displayfd" 2>/dev/null || true)"; [ -n "$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"
# No settings file is read or written.
export XDG_CONFIG_HOME="$work/config"

# Nanoseconds on the CPU of every thread of PID so far; fails once it has
# ended.
oncpu() {
    [ -d "/proc/$1/task" ] && awk '{ n += $1 } END { if (NR == 0) exit 1; printf "%.0f\n", n }' \
        /proc/"$1"/task/*/schedstat 2>/dev/null
}
threads() { ls "/proc/$1/task" 2>/dev/null | wc -l; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
now_ns() { date +%s%N; }

# Flies FLIGHT [WORLD] with PRESENT and SCALE until the flight ends, and
# prints "SECONDS TARNWICK_NS XVFB_NS THREADS RESIDENT_KB" for the time after
# its first second.
measured_run() {  # PRESENT SCALE FLIGHT [WORLD]
    local present=$1 scale=$2 flight=$3 world=${4:-} pid c1 x1 t1 c2 x2 t2 c x t most=0 biggest=0 n r
    local args=(--play "$flight" --scale "$scale")
    [ -n "$world" ] && args+=(--world "$world")
    TARNWICK_PRESENT="$present" "$tarnwick" "${args[@]}" "${options[@]}" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    c1=$(oncpu $pid) && x1=$(oncpu $xvfb) && t1=$(now_ns) || { wait $pid || true; echo "0 0 0 0 0"; return; }
    c2=$c1 x2=$x1 t2=$t1
    while :; do
        sleep 0.2
        n=$(threads $pid) r=$(resident_kb $pid)
        c=$(oncpu $pid) && x=$(oncpu $xvfb) || break
        t=$(now_ns)
        c2=$c x2=$x t2=$t
        [ "$n" -gt "$most" ] && most=$n
        [ "$r" -gt "$biggest" ] && biggest=$r
        if [ "$seconds_each" != 0 ] && [ $((t2 - t1)) -ge $((seconds_each * 1000000000)) ]; then
            kill $pid
            break
        fi
    done
    wait $pid || true
    awk -v t="$((t2 - t1))" -v c="$((c2 - c1))" -v x="$((x2 - x1))" -v n="$most" -v r="$biggest" \
        'BEGIN { printf "%.3f %.0f %.0f %d %d\n", t / 1e9, c, x, n, r }'
}

# Runs FLIGHT until ten seconds have been measured, and prints its line.
measure() {  # PRESENT SCALE NAME FLIGHT [WORLD]
    local present=$1 scale=$2 name=$3 seconds=0 cpu=0 server=0 most=0 biggest=0 s c x n r
    shift 3
    while awk -v s="$seconds" 'BEGIN { exit !(s < 10) }'; do
        read -r s c x n r < <(measured_run "$present" "$scale" "$@")
        [ "$s" = 0.000 ] && { echo "$name: the flight did not run" >&2; return 1; }
        seconds=$(awk -v a="$seconds" -v b="$s" 'BEGIN { print a + b }')
        cpu=$((cpu + c)) server=$((server + x))
        [ "$n" -gt "$most" ] && most=$n
        [ "$r" -gt "$biggest" ] && biggest=$r
    done
    awk -v name="$name" -v p="$present" -v sc="$scale" -v s="$seconds" -v c="$cpu" -v x="$server" -v n="$most" \
        -v r="$biggest" 'BEGIN {
        printf "%-12s %-15s %-12s %6.2f%% %6.2f%%  %7.1f s %4d %7.1f MB\n",
            name, p, sc, 100 * c / (s * 1e9), 100 * x / (s * 1e9), s, n, r / 1024 }'
}

options=("$@")
printf '%-12s %-15s %-12s %7s %7s  %9s %4s %10s\n' flight present scale CPU Xvfb measured thr resident
for flight in $flights; do
    case "$flight" in
    world-tour) set -- "$root/scripts/flights/world-tour.txt" ;;
    limits-tour) set -- "$root/scripts/flights/limits-tour.txt" "$root/scripts/worlds/limits.world" ;;
    *) echo "no flight $flight (world-tour, limits-tour)" >&2; exit 2 ;;
    esac
    for present in $presents; do
        for scale in $scales; do measure "$present" "$scale" "$flight" "$@"; done
    done
done

# The first picture, the title screen, for the way the window picks itself
# and each way asked for; with the threads and resident size two seconds in.
for present in "" $presents; do
    times=()
    for _ in 1 2 3 4 5; do
        times+=("$(TARNWICK_PRESENT="$present" "$work/first_picture" "$tarnwick" "${options[@]}" || echo nan)")
    done
    TARNWICK_PRESENT="$present" "$tarnwick" "${options[@]}" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    n=$(threads $pid) r=$(resident_kb $pid)
    kill $pid
    wait $pid || true
    printf '%s\n' "${times[@]}" | sort -g | awk -v p="${present:-automatic}" -v n="$n" -v r="$r" \
        '{ t[NR] = $1 } END { printf "title, %-15s first picture %6.1f ms (of %s .. %s), %d threads, %.1f MB resident\n",
            p, t[3], t[1], t[5], n, r / 1024 }'
done
