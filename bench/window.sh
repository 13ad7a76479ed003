#!/usr/bin/env bash
# OK to the next question painted in the quiz player's window: each worst shape
# (the first question of a column, the question after 300,000 CATEGORY lines, the
# OK that reloads) against the common OK, paired (bench/window_ok.cpp), on an Xvfb
# display of its own.
#
#   bench/window.sh [BUILD_DIR]        PAIRS (default 20) sets the pairs of each shape
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bin/window_ok
[ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
# shellcheck source=display.sh
. bench/display.sh
"$program" --pairs "${PAIRS:-20}"
