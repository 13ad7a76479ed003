#!/usr/bin/env bash
# The first load of the largest quiz in a fresh process against the floor (the same
# file read whole and its line feeds counted, also in a fresh process): bin/load_once
# in turns through bin/paired, which prints the min and median of each side's
# nanoseconds and of the per-pair ratios load / floor.
#
#   bench/load.sh [BUILD_DIR]      PAIRS (default 200) and WARMUP (default 3) pairs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
once=$build/bin/load_once
paired=$build/bin/paired
for program in "$once" "$paired"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
quiz=$dir/largest.txt
"$once" write "$quiz"
"$paired" --measure stdout --pairs "${PAIRS:-200}" --warmup "${WARMUP:-3}" --name-a load --name-b floor \
  -- "$once" load "$quiz" -- "$once" floor "$quiz"
