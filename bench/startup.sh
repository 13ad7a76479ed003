#!/usr/bin/env bash
# Start-up and memory of the quiz player against a minimal Qt 6 window with a menu
# bar (bench/minimal_window.cpp), each a paired run of bin/paired on one Xvfb display
# of its own: the two programs alternate in fresh processes (AB BA AB ...) and each
# figure is the min / median of the per-pair ratios.
#
#   bench/startup.sh [BUILD_DIR]     (default: build; needs bin/kestrelon,
#                                     bin/minimal_window and bin/paired, which the
#                                     normal build makes)
#
# PAIRS (default 20) and WARMUP (3) set the pairs of the timings, MEMORY_PAIRS (5)
# those of the memory figures.
#
# - start-up to the first paint: fork to exit, both programs quitting right after
#   their first paint (KESTRELON_QUIT_AFTER_SHOW=1). The quiz player starts as on a
#   first run: an empty settings store, the sample quiz beside it.
# - start-up to the window mapped: fork to the X server's MapNotify of the window.
# - peak memory: the peak resident set to the first paint, the quiz player with the
#   largest quiz the format allows (32,767 data lines) remembered in its settings
#   store, so that start-up loads it.
# - idle memory: the resident set two seconds after the window mapped, sample quiz.
#
# Last it prints the goals as Markdown rows for docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kestrelon=$build/bin/kestrelon
minimal=$build/bin/minimal_window
paired=$build/bin/paired
pairs=${PAIRS:-20}
warmup=${WARMUP:-3}
memory_pairs=${MEMORY_PAIRS:-5}
for program in "$kestrelon" "$minimal" "$paired"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
done
source bench/display.sh

run() {  # run LABEL PAIRED_ARGS...: prints paired's report, keeps its result line
  echo "== $1"
  shift
  "$paired" --name-a kestrelon --name-b minimal_window "$@" | tee -a "$work/results"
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

KESTRELON_QUIT_AFTER_SHOW=1 run "start-up to the first paint, sample quiz" \
  --measure wall --pairs "$pairs" --warmup "$warmup" -- "$kestrelon" -- "$minimal"
ratio_row "start-up to the first paint, sample quiz, against the minimal window" 1.05

run "start-up to the window mapped, sample quiz" \
  --measure map --pairs "$pairs" --warmup "$warmup" -- "$kestrelon" -- "$minimal"
ratio_row "start-up to the window mapped, sample quiz, against the minimal window" 1.05

largest=$work/largest.txt
largest_quiz "$largest"
remember_quiz "$work/config-largest" "$largest"
XDG_CONFIG_HOME=$work/config-largest KESTRELON_QUIT_AFTER_SHOW=1 run "peak memory, largest quiz" \
  --measure rss --pairs "$memory_pairs" --warmup 1 -- "$kestrelon" -- "$minimal"
memory_row "peak memory with the largest quiz (32,767 data lines), against the minimal window" 2.5

run "idle memory (two seconds after the map), sample quiz" \
  --measure idle --pairs "$memory_pairs" --warmup 1 -- "$kestrelon" -- "$minimal"
memory_row "idle memory, sample quiz, against the minimal window" 1.5

# A first run must stay a first run: start-up writes no settings.
if [ -n "$(ls -A "$work/config-empty")" ]; then
  echo "note: the programs wrote to the empty settings store, so later runs were not first runs" >&2
fi

echo
echo "| goal | paired ratio min / median | met? |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
