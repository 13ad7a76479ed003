#!/usr/bin/env bash
# The first load of the largest quiz in a fresh process against the floor (the same
# file read whole and its line feeds counted, also in a fresh process): bin/load_once
# run in turns, load then floor, floor then load, ...; prints the min and median of
# the per-pair ratios load / floor and of each side's nanoseconds.
#
#   bench/load.sh [BUILD_DIR]      PAIRS (default 200) and WARMUP (default 3) pairs
set -euo pipefail
build=${1:-build}
pairs=${PAIRS:-200}
warmup=${WARMUP:-3}
once="$build/bin/load_once"
[[ -x $once ]] || { echo "load.sh: $once is missing: build the load_once target first" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
quiz="$dir/largest.txt"
"$once" write "$quiz"

run() { "$once" "$1" "$quiz" | tail -n 1; }

for ((i = 0; i < warmup + pairs; i++)); do
    if ((i % 2 == 0)); then
        a=$(run load); b=$(run floor)
    else
        b=$(run floor); a=$(run load)
    fi
    if ((i >= warmup)); then echo "$a $b"; fi
done >"$dir/pairs"

# min and median of column $1 of the pairs (3: the ratio), times $2.
stats() {
    awk -v c="$1" '{ print c == 3 ? $1 / $2 : $c }' "$dir/pairs" | sort -g | awk -v s="$2" '
        { v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "min %.3f, median %.3f", v[1] * s, m * s }'
}
echo "first load of the largest quiz, $pairs pairs of fresh processes"
echo "load:  $(stats 1 1e-6) ms"
echo "floor: $(stats 2 1e-6) ms"
echo "load / floor: $(stats 3 1) (goal: median at most 2)"
