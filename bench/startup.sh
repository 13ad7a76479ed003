#!/usr/bin/env bash
# Start-up and memory of the quiz player beside a minimal Qt 6 window with a menu
# bar (bench/minimal_window.cpp), both measured in the same run on one Xvfb display.
#
#   bench/startup.sh [BUILD_DIR]     (default: build; needs bin/kestrelon and
#                                     bin/minimal_window, which the normal build makes)
#
# Start-up: from exec to the first painted window. Both programs end themselves
# right after their first paint when KESTRELON_QUIT_AFTER_SHOW is set; hyperfine
# times them in turn (RUNS runs each, default 30, after warm-ups). The quiz player
# starts as on a first run: an empty settings store, the sample quiz beside it.
#
# Memory: the peak resident set of each (GNU time, the median of MEMORY_RUNS,
# default 5), the quiz player with the largest quiz the format allows (32,767 data
# lines) remembered in its settings store, so that start-up loads it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kestrelon=$build/bin/kestrelon
minimal=$build/bin/minimal_window
runs=${RUNS:-30}
memory_runs=${MEMORY_RUNS:-5}
for program in "$kestrelon" "$minimal"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
done
for tool in Xvfb hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so that nothing else draws on it.
display=$((100 + RANDOM % 400))
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
export DISPLAY=:$display QT_QPA_PLATFORM=xcb KESTRELON_QUIT_AFTER_SHOW=1
export XDG_CONFIG_HOME=$work/config-empty XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "== start-up to the first painted window ($runs runs each)"
hyperfine --shell=none --warmup 3 --runs "$runs" --export-csv "$work/startup.csv" \
  --command-name kestrelon "$kestrelon" --command-name minimal_window "$minimal"
# CSV columns: command,mean,stddev,median,user,system,min,max
awk -F, '$1 == "kestrelon" { k = $4 } $1 == "minimal_window" { m = $4 }
  END { r = k / m; printf "start-up: kestrelon %.1f ms, minimal window %.1f ms (medians); ratio %.2f (goal: at most 1.25) %s\n",
        k * 1000, m * 1000, r, r <= 1.25 ? "met" : "MISSED" }' "$work/startup.csv"

echo "== peak memory ($memory_runs runs each)"
largest=$work/largest.txt
{
  printf "' Generated for the memory benchmark\r\nKESTRELON=VER10\r\nDELIMITER=\";\"\r\nDEFAULT=all\r\n"
  printf 'DATA=OBJECT\r\nGenerated Elements;Symbol;Atomic number;Group;Period;State\r\n'
  awk 'BEGIN { split("Solid Liquid Gas Plasma Gel Foam Glass", s, " ")
         for (i = 1; i <= 32767; i++)
           printf "Element %d;E%d;%d;%d;%d;%s\r\n", i, i, i, i % 18 + 1, i % 7 + 1, s[i % 7 + 1] }'
  printf '\r\nQUESTIONS\r\n1-30000 What is the [CAT] of [OBJ]?\r\nSCORES\r\n'
} >"$largest"
mkdir -p "$work/config-largest/Kestrelon"
printf '[Settings]\nFilename=%s\n' "$largest" >"$work/config-largest/Kestrelon/Kestrelon.conf"

peak_kib() {  # median peak RSS in KiB of the command, run memory_runs times
  for _ in $(seq "$memory_runs"); do
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || true
    cat "$work/rss"
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
kestrelon_kib=$(XDG_CONFIG_HOME=$work/config-largest peak_kib "$kestrelon")
minimal_kib=$(peak_kib "$minimal")
awk -v k="$kestrelon_kib" -v m="$minimal_kib" 'BEGIN { d = (k - m) / 1024
  printf "memory: kestrelon with the largest quiz %.1f MiB, minimal window %.1f MiB; difference %.1f MiB (goal: at most 15) %s\n",
         k / 1024, m / 1024, d, d <= 15 ? "met" : "MISSED" }'
