#!/usr/bin/env bash
# Takes the main window's screenshots of docs/ on the Qt face under a virtual display
# and, with a Windows build, on the Win32 face under Wine: a question of the sample
# quiz (the letters on the options' line), a question whose options are too long for
# the window's own size (the window grown for them), the box after a wrong answer,
# the mark of a right one, a practice pass, and (on the Qt face) the introduction of a
# quiz whose title is longer than the screen holds and an option longer than the
# screen, shown whole beside it once the keyboard is on it. Needs xvfb-run, xdotool and
# ImageMagick (not installed by scripts/setup: install them yourself); the Windows
# part holds the Wine lock as the Windows check does.
#   docs/take-window-screenshots.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
windows=${2:-$root/build-windows}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Rivers described at length: every option is wider than the window's own size.
{
  printf 'KESTRELON=VER10\r\nDELIMITER=;\r\nNONEOFABOVE=N\r\nDATA=OBJECT\r\nGreat Rivers;Course\r\n'
  printf 'Nile;rises at Lake Victoria and flows north through Egypt to the Mediterranean\r\n'
  printf 'Amazon;rises in the Andes of Peru and flows east across Brazil to the Atlantic\r\n'
  printf 'Danube;rises in the Black Forest and flows east through ten countries to the Black Sea\r\n'
  printf 'Mekong;rises on the Tibetan Plateau and flows south through Laos to the South China Sea\r\n'
  printf 'Volga;rises in the Valdai Hills and flows south through Russia into the Caspian Sea\r\n'
  printf '\r\nANSWER\r\nThe [OBJ] [ANS].\r\nQUESTIONS\r\n1-20 Which is the course of the [OBJ]?\r\nSCORES\r\n'
} > "$work/rivers.txt"
cp "$root/tests/data/elements.txt" "$work/elements.txt"
# A title longer than the screen holds: the introduction cuts it inside its quotes.
title="The"; for i in $(seq 1 60); do title+=" Forty"; done
printf 'KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\n%s Rivers;Course\r\nNile;north\r\nAmazon;east\r\nVolga;south\r\nRhine;west\r\nIndus;south-west\r\n\r\nANSWER\r\nThe [OBJ] flows [ANS].\r\nQUESTIONS\r\n1-3 Which way does the [OBJ] flow?\r\nSCORES\r\n' \
  "$title" > "$work/title.txt"

# The keys that play on: an option with Enter, a, b, c and d in turn, until a box
# has come up (the answer was wrong: the first is saved as $1) and a right answer
# has been marked (the window saved as $2). Run inside the virtual display.
play='
  boxed() { xdotool search --onlyvisible --name "^Kestrelon\$" >/dev/null 2>&1; }
  wrong_and_right() {
    local saw_box="" saw_mark=""
    for key in a b c d a b c d a b c d; do
      xdotool key "$key"; sleep 0.3; xdotool key Return; sleep 1.5
      if boxed; then
        [ -n "$saw_box" ] || { import -window root "$1"; saw_box=1; }
        xdotool key Return; sleep 1
      elif [ -z "$saw_mark" ]; then
        import -window root "$2"; saw_mark=1
      fi
      if [ -n "$saw_box" ] && [ -n "$saw_mark" ]; then return 0; fi
    done
  }'

qt_shots() {
  local file=$1
  mkdir -p "$work/config/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$file" > "$work/config/Kestrelon/Kestrelon.conf"
}

# The sample quiz's first question, b chosen with the key B.
qt_shots "$build/bin/Orvandel.txt"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 480x300x24' bash -c '
  "$0/bin/kestrelon" & program=$!
  sleep 3; xdotool mousemove 170 60; xdotool key space; sleep 1; xdotool key b; sleep 0.5
  import -window root "$1"
  kill "$program"' "$build" "$work/question.png"
convert "$work/question.png" -trim +repage "$root/docs/screenshot.png"

# The introduction of a quiz whose title the screen cannot hold.
qt_shots "$work/title.txt"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 480x300x24' bash -c '
  "$0/bin/kestrelon" & program=$!
  sleep 3
  import -window root "$1"
  kill "$program"' "$build" "$work/title.png"
convert "$work/title.png" -trim +repage "$root/docs/window-long-title.png"

# Options longer than the screen: the one the keyboard is on shows the whole of it.
"$root/docs/long-quiz.sh" > "$work/long.txt"
qt_shots "$work/long.txt"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 640x400x24' bash -c '
  "$0/bin/kestrelon" & program=$!
  sleep 3
  xdotool windowfocus "$(xdotool search --name "Long Questions" | head -1)"
  xdotool mousemove 630 390
  xdotool key space; sleep 1; xdotool key Down; sleep 1.5
  import -window root "$1"
  kill "$program"' "$build" "$work/focus.png"
convert "$work/focus.png" -trim +repage "$root/docs/window-focus-tooltip.png"

# The rivers: the window grown, then a wrong answer's box and a right answer's mark.
qt_shots "$work/rivers.txt"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" xvfb-run -a -s '-screen 0 800x400x24' bash -c "$play"'
  "$0/bin/kestrelon" & program=$!
  sleep 3; xdotool mousemove 170 60; xdotool key space; sleep 1
  import -window root "$1/grown.png"
  wrong_and_right "$1/wrong.png" "$1/right.png"
  kill "$program"' "$build" "$work"
convert "$work/grown.png" -trim +repage "$root/docs/window-grown.png"
convert "$work/wrong.png" -trim +repage "$root/docs/window-wrong-answer.png"
convert "$work/right.png" -trim +repage "$root/docs/window-right-mark.png"

# A pass of the elements quiz with at least one miss, then Practise Mistakes.
qt_shots "$work/elements.txt"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" xvfb-run -a -s '-screen 0 480x300x24' bash -c '
  "$0/bin/kestrelon" & program=$!
  sleep 3; xdotool mousemove 170 60; xdotool key space; sleep 1
  for i in 1 2 3 4 5 6 7 8 9; do
    xdotool key a; sleep 0.3; xdotool key Return; sleep 1
    if xdotool search --onlyvisible --name "^Kestrelon\$" >/dev/null 2>&1; then xdotool key Return; sleep 0.8; fi
  done
  xdotool key alt+f; sleep 0.8; xdotool key p; sleep 1.5
  import -window root "$1"
  kill "$program"' "$build" "$work/practice.png"
convert "$work/practice.png" -trim +repage "$root/docs/window-practice.png"

[ -x "$windows/bin/kestrelon.exe" ] || exit 0
windows=$(cd "$windows" && pwd)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
(
  flock 9
  xvfb-run -a -s '-screen 0 800x480x24' bash -c "$play"'
    build=$0 work=$1
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    remember() {
      wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Filename /d "Z:$1" /f >/dev/null 2>&1
    }
    start() {  # the program on the quiz remembered, its window under the pointer
      wine "$build/bin/kestrelon.exe" & program=$!
      timeout 60 xdotool search --sync --onlyvisible --name "$1" >/dev/null || true
      sleep 3
      xdotool windowfocus "$(xdotool search --onlyvisible --name "$1" | head -1)" 2>/dev/null || true
    }
    remember "$build/bin/Orvandel.txt"; start "First Forty"
    xdotool key space; sleep 1.5; xdotool key b; sleep 1; import -window root "$work/win-question.png"
    kill "$program"; sleep 2
    remember "$work/rivers.txt"; start "Great Rivers"
    xdotool key space; sleep 1.5; import -window root "$work/win-grown.png"
    wrong_and_right "$work/win-wrong.png" "$work/win-right.png"
    kill "$program"; sleep 2
    remember "$work/elements.txt"; start "Elements"
    xdotool key space; sleep 1
    for i in 1 2 3 4 5 6 7 8 9; do
      xdotool key a; sleep 0.3; xdotool key Return; sleep 1.2
      if boxed; then xdotool key Return; sleep 1; fi
    done
    xdotool key alt+f; sleep 1; xdotool key p; sleep 2
    import -window root "$work/win-practice.png"
    wineserver -k' "$windows" "$work" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
convert "$work/win-question.png" -trim +repage "$root/docs/windows-screenshot.png"
convert "$work/win-grown.png" -trim +repage "$root/docs/windows-window-grown.png"
convert "$work/win-wrong.png" -trim +repage "$root/docs/windows-explanation.png"
convert "$work/win-right.png" -trim +repage "$root/docs/windows-right-mark.png"
convert "$work/win-practice.png" -trim +repage "$root/docs/windows-practice.png"
