#!/usr/bin/env bash
# Writes ui/qt/startup-functions.txt: the quiz player's own functions that run from
# its start to its first paint (a first run, the sample quiz), as callgrind saw them.
# The build has the linker lay them out side by side, so that the pages the kernel
# maps around the code start-up runs hold little else (docs/performance.md). Run it
# again after start-up has changed much; a name the program no longer has is skipped,
# and a function missing from the list is only laid out among the others.
#
#   bench/startup-order.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kestrelon=$build/bin/kestrelon
[ -x "$kestrelon" ] || { echo "missing $kestrelon: build first (scripts/build)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "missing valgrind (Debian valgrind)" >&2; exit 1; }
source bench/display.sh

# Twice: to the first paint and the program's end (what bench/startup.sh times), and
# idle for a few seconds after it shows (what it measures the memory of).
KESTRELON_QUIT_AFTER_SHOW=1 valgrind --tool=callgrind --demangle=no \
  --callgrind-out-file="$work/painted.out" "$kestrelon" >/dev/null 2>"$work/valgrind.log" \
  || { cat "$work/valgrind.log" >&2; exit 1; }
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/idle.out" \
  "$kestrelon" >/dev/null 2>>"$work/valgrind.log" &
idle=$!
sleep "${IDLE_SECONDS:-6}"
callgrind_control --dump "$idle" >/dev/null 2>&1
sleep 1
kill "$idle"
wait "$idle" 2>/dev/null || true
# callgrind names an object or a function once, "ob=(N) name", and by its number
# after that; a function's costs follow the object it lies in.
awk -v program="$(realpath "$kestrelon")" '
  FNR == 1 { delete objects; delete functions; current = "" }
  function named(line, table,    id, name) {
    id = line; sub(/^[a-z]+=\(/, "", id); sub(/\).*$/, "", id)
    name = line; if (sub(/^[a-z]+=\([0-9]+\) /, "", name)) table[id] = name
    return id
  }
  /^c?ob=/ { id = named($0, objects); if ($0 ~ /^ob=/) current = objects[id]; next }
  /^c?fn=/ { id = named($0, functions)
             if ($0 ~ /^fn=/ && current == program && functions[id] !~ /^0x/) print functions[id] }
' "$work"/painted.out "$work"/idle.out* | LC_ALL=C sort -u >ui/qt/startup-functions.txt
echo "$(wc -l <ui/qt/startup-functions.txt) functions in ui/qt/startup-functions.txt"
