#!/usr/bin/env bash
# Help Topics to the first page against a bare QTextBrowser on the same page: the
# program's own viewer (bin/help_page, from the request to the first painted page:
# the help file opened, the window, its contents pane and toolbar, the topic read,
# filtered and laid out) paired with bin/help_bare (a QTextBrowser shown on the
# topic's source file), each in a fresh process on one Xvfb display of its own, both
# printing open_ms, the time from the request to the painted page in the process.
#
#   bench/help.sh [BUILD_DIR]     (default: build)
#
# PAIRS (default 20) and WARMUP (3). Last it prints the goal as a Markdown row for
# docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
page=$build/bin/help_page
bare=$build/bin/help_bare
paired=$build/bin/paired
pairs=${PAIRS:-20}
warmup=${WARMUP:-3}
for program in "$page" "$bare" "$paired"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
done
source bench/display.sh

# The topic Help Topics opens: the help file's default topic.
topic=welcome.html
echo "== Help Topics, the first page, against a bare QTextBrowser"
"$paired" --measure stdout --field open_ms --pairs "$pairs" --warmup "$warmup" --name-a help --name-b bare \
  -- "$page" "$build/bin/QuizHelp.chm" "/$topic" -- "$bare" "docs/help/$topic" | tee "$work/results"
field() { tail -1 "$work/results" | result_field "$1"; }
echo
echo "| goal | paired ratio min / median | met? |"
echo "|---|---|---|"
awk -v lo="$(field ratio_min)" -v med="$(field ratio_median)" -v a="$(field a_median)" -v b="$(field b_median)" 'BEGIN {
  printf "| Help Topics to the first page (%s), against a bare QTextBrowser on the same page, at most 1.30 | %.3f / %.3f (medians %.1f ms against %.1f ms) | %s |\n",
    "'"$topic"'", lo, med, a, b, med <= 1.3 ? "met" : "no" }'
