#!/usr/bin/env bash
# The Windows program's start-up and memory under Wine against a minimal Win32
# window with a menu bar (bench/minimal_window_win32.cpp), each a paired run of the
# Linux build's bin/paired on one Xvfb display of its own, as bench/startup.sh does
# for the Qt window; then the sizes of the programs and of each package.
#
#   bench/startup-windows.sh [WINDOWS_BUILD_DIR] [LINUX_BUILD_DIR]
#       (defaults: build-windows, made by scripts/test-windows, and build, made by
#        scripts/build, for bin/paired and the Debian package)
#
# PAIRS (default 20) and WARMUP (3) set the pairs of the timings, MEMORY_PAIRS (5)
# those of the memory figures. Wine runs in the Windows build's own prefix, with
# its server kept running throughout (so that no start pays for booting it), and
# with the lock $KESTRELON_WINE_LOCK (/tmp/kestrelon-wine.lock) held.
#
# The quiz player runs as it is shipped: installed from the Windows build with
# `cmake --install --strip` into a folder of the run's own (the program, the sample
# quiz and the help file side by side), not the unstripped program of the build.
#
# - start-up to the window mapped: fork of `wine PROGRAM` to the X server's
#   MapNotify of the program's window; the program then closes it as a user would.
#   The quiz player starts as on a first run: nothing remembered, the sample quiz
#   beside it.
# - peak memory: the peak resident set of the Wine process to two seconds after the
#   map, sample quiz; then with the largest quiz the format allows (32,767 data
#   lines) remembered in the registry, so that start-up loads it.
# - idle memory: the resident set two seconds after the window mapped, sample quiz.
#
# Last it prints the goals and the sizes as Markdown rows for docs/performance.md,
# with the hour and the load average at the start and at the end of the timings.
set -euo pipefail
cd "$(dirname "$0")/.."
windows=$(cd "${1:-build-windows}" && pwd)
linux=$(cd "${2:-build}" && pwd)
kestrelon=$windows/bin/kestrelon.exe
minimal=$windows/bin/minimal_window_win32.exe
paired=$linux/bin/paired
pairs=${PAIRS:-20}
warmup=${WARMUP:-3}
memory_pairs=${MEMORY_PAIRS:-5}
for program in "$kestrelon" "$minimal"; do
  [ -f "$program" ] || { echo "missing $program: build first (scripts/test-windows)" >&2; exit 1; }
done
[ -x "$paired" ] || { echo "missing $paired: build first (scripts/build)" >&2; exit 1; }
wine=$(command -v wine) || { echo "missing wine: run scripts/test-windows" >&2; exit 1; }
source bench/display.sh
installed=$work/installed
cmake --install "$windows" --prefix "$installed" --strip >/dev/null
kestrelon=$installed/kestrelon.exe
[ -f "$kestrelon" ] || { echo "cmake --install put no kestrelon.exe into $installed" >&2; exit 1; }

export WINEPREFIX=$windows/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
lock=${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}
exec 9>"$lock"
flock 9
stop_wine() {
  wineserver -k 2>/dev/null || true
  cleanup
}
trap stop_wine EXIT
wineserver -p
wineboot --init
settings='HKCU\Software\Kestrelon\Kestrelon'
wine reg delete "$settings" /f >/dev/null 2>&1 || true

# When and on how busy a machine: the figures of a shared machine are read with these.
conditions() { echo "$1 $(date -u '+%-d %B %Y at %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"; }
conditions "started"

run() {  # run LABEL PAIRED_ARGS...: prints paired's report, keeps its result line
  echo "== $1"
  shift
  "$paired" --name-a kestrelon.exe --name-b minimal_window_win32.exe "$@" | tee -a "$work/results"
}
field() { tail -1 "$work/results" | result_field "$1"; }
rows=()
# ratio_row TEXT GOAL: a row for the last run, met when the median ratio is at most GOAL
ratio_row() {
  rows+=("$(awk -v t="$1" -v g="$2" -v lo="$(field ratio_min)" -v med="$(field ratio_median)" \
    -v a="$(field a_median)" -v b="$(field b_median)" 'BEGIN {
    printf "| %s, at most %.2f | %.3f / %.3f (medians %.1f ms against %.1f ms) | %s |", t, g, lo, med, a, b, med <= g ? "met" : "no" }')")
}
# memory_row TEXT LIMIT: met when the median difference is at most LIMIT MiB (none: no goal)
memory_row() {
  rows+=("$(awk -v t="$1" -v g="$2" -v lo="$(field ratio_min)" -v med="$(field ratio_median)" \
    -v a="$(field a_median)" -v b="$(field b_median)" -v d="$(field diff_median)" 'BEGIN {
    printf "| %s%s | %.3f / %.3f (medians %.1f MiB against %.1f MiB, %+.1f MiB) | %s |", t,
      g == "none" ? "" : sprintf(", at most %s MiB above", g), lo, med, a, b, d,
      g == "none" ? "no goal of its own" : (d <= g ? "met" : "no") }')")
}

run "start-up to the window mapped, sample quiz" \
  --measure map --pairs "$pairs" --warmup "$warmup" -- "$wine" "$kestrelon" -- "$wine" "$minimal"
ratio_row "start-up to the window mapped under Wine, sample quiz, against the minimal Win32 window" 1.15

run "peak memory (to two seconds after the map), sample quiz" \
  --measure rss --after-map 2000 --pairs "$memory_pairs" --warmup 1 -- "$wine" "$kestrelon" -- "$wine" "$minimal"
memory_row "peak memory under Wine, sample quiz, against the minimal Win32 window" none

run "idle memory (two seconds after the map), sample quiz" \
  --measure idle --pairs "$memory_pairs" --warmup 1 -- "$wine" "$kestrelon" -- "$wine" "$minimal"
memory_row "idle memory under Wine, sample quiz, against the minimal Win32 window" 3

# The largest quiz, remembered as the program remembers a quiz it opened.
largest=$work/largest.txt
largest_quiz "$largest"
wine reg add "$settings\\Settings" /v Filename /t REG_SZ /d "$(wine winepath -w "$largest")" /f >/dev/null
run "peak memory (to two seconds after the map), largest quiz" \
  --measure rss --after-map 2000 --pairs "$memory_pairs" --warmup 1 -- "$wine" "$kestrelon" -- "$wine" "$minimal"
memory_row "peak memory under Wine with the largest quiz (32,767 data lines), against the minimal Win32 window" 2
wine reg delete "$settings" /f >/dev/null

# Sizes, in bytes and MiB: the programs as the packages carry them (stripped), and
# the packages.
size_row() {  # size_row TEXT FILE [GOAL_MIB]
  [ -f "$2" ] || { rows+=("| $1 | not built | |"); return; }
  rows+=("$(awk -v t="$1" -v n="$(stat -c %s "$2")" -v g="${3:-}" 'BEGIN {
    printf "| %s | %d bytes (%.2f MiB) | %s |", t, n, n / 1048576,
      g == "" ? "no goal of its own" : (n < g * 1048576 ? "met (under " g " MiB)" : "no (" g " MiB)") }')")
}
strip=$(command -v x86_64-w64-mingw32-strip)
"$strip" -o "$work/kestrelon.exe" "$kestrelon"
"$strip" -o "$work/kestrelon-check.exe" "$windows/bin/kestrelon-check.exe"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
size_row "kestrelon.exe, stripped as the installers carry it" "$work/kestrelon.exe" 2
size_row "kestrelon-check.exe, stripped" "$work/kestrelon-check.exe"
size_row "Kestrelon-$version-setup.exe (NSIS, for one user)" "$windows/Kestrelon-$version-setup.exe"
size_row "Kestrelon-$version.msi (for all users)" "$windows/Kestrelon-$version.msi"
size_row "kestrelon_${version}_amd64.deb (Debian, scripts/package)" \
  "$linux/kestrelon_${version}_amd64.deb"

conditions "timings done"
echo
echo "| goal or figure | paired ratio min / median, or size | met? |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
