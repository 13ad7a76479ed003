#!/usr/bin/env bash
# Takes the screenshots of docs/ under a virtual display: a rejected quiz file's box
# with its reason, a quiz in Greek, long captions cut with their tool tip, and a quiz
# file opened from the command line as "Open with" opens it. Needs xvfb-run, xdotool and ImageMagick's
# import (not installed by scripts/setup: install them yourself).
#   docs/take-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of the program with FILE remembered; KEYS are typed once it shows, then
# the screen is saved as OUT.
shoot() {
  local file=$1 keys=$2 out=$3
  mkdir -p "$work/config/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$file" > "$work/config/Kestrelon/Kestrelon.conf"
  XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 480x300x24' bash -c '
    "$0/bin/kestrelon" & program=$!
    sleep 3
    for key in $1; do xdotool key "$key"; sleep 0.5; done
    import -window root "$2"
    kill "$program"' "$build" "$keys" "$out"
}

# A data table that runs to the end of the file: the box shows why, then the dialog.
printf 'KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nRivers;Country\r\nNile;Egypt\r\nRhine;Germany\r\n' \
  > "$work/rivers.txt"
shoot "$work/rivers.txt" "" "$work/rejected.png"
convert "$work/rejected.png" -trim +repage "$root/docs/rejected-file.png"

cp "$root/tests/data/check/greek.txt" "$work/greek.txt"
shoot "$work/greek.txt" "space" "$work/greek.png"
convert "$work/greek.png" -trim +repage "$root/docs/greek-quiz.png"

# A question of 2,000 characters and options of 390: cut with an ellipsis, the whole
# in the tool tip of the question.
"$root/docs/long-quiz.sh" > "$work/long.txt"
mkdir -p "$work/config/Kestrelon"
printf '[Settings]\nFilename=%s\n' "$work/long.txt" > "$work/config/Kestrelon/Kestrelon.conf"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 640x400x24' bash -c '
  "$0/bin/kestrelon" & program=$!
  sleep 3
  xdotool windowfocus "$(xdotool search --name "Long Questions" | head -1)"
  xdotool key space; sleep 1
  xdotool mousemove 150 40; sleep 0.3; xdotool mousemove 155 42; sleep 2.5
  import -window root "$1"
  kill "$program"' "$build" "$work/long.png"
convert "$work/long.png" -trim +repage "$root/docs/long-captions.png"

# "Open with" (or kestrelon FILE): the named quiz opens on its first question.
cp "$root/tests/data/elements.txt" "$work/elements.txt"
rm -f "$work/config/Kestrelon/Kestrelon.conf"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 480x300x24' bash -c '
  "$0/bin/kestrelon" "$1" & program=$!
  sleep 3
  import -window root "$2"
  kill "$program"' "$build" "$work/elements.txt" "$work/open-with.png"
convert "$work/open-with.png" -trim +repage "$root/docs/open-with.png"
