#!/usr/bin/env bash
# Takes the screenshots of docs/ under a virtual display: a rejected quiz file's box
# with its reason, a quiz in Greek, long captions cut with their tool tip, a quiz
# file opened from the command line as "Open with" opens it, and the review of a
# pass's mistakes, its practice pass and the score history, and the checker window
# opened from the File menu and from its desktop entry's command (also on a file with
# three mistakes), and a table pasted into
# the checker window made into a quiz. Needs xvfb-run, xdotool, xclip and ImageMagick's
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

# A learner's pass of the elements quiz with three misses (answered a, b, c, d until
# exactly three are wrong), its review, the practice pass and the score history.
# Without a window manager the keys go to the window under the pointer, which
# stands where the explanation boxes come up.
review_shots() {
  local data="$work/data" tries=0
  cp "$root/tests/data/elements.txt" "$work/elements.txt"
  mkdir -p "$work/config/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$work/elements.txt" > "$work/config/Kestrelon/Kestrelon.conf"
  while [ $tries -lt 20 ]; do
    tries=$((tries + 1))
    rm -rf "$data"
    # Four earlier passes, so that the history's chart has a trend to show.
    mkdir -p "$data/Kestrelon/Kestrelon"
    for pass in "2026-12-14T10:05:00+01:00 1 4 20 Practice more." "2026-12-16T10:10:00+01:00 2 2 50 Practice more." \
      "2026-12-18T10:02:00+01:00 3 1 75 Grade C+" "2026-12-21T09:58:00+01:00 2 2 50 Practice more."; do
      set -- $pass
      printf '{"v":1,"time":"%s","title":"Elements Quiz","file":"%s","category":"All","practice":false,"right":%s,"wrong":%s,"percent":%s,"grade":"%s","missed":[]}\n' \
        "$1" "$work/elements.txt" "$2" "$3" "$4" "${*:5}" >> "$data/Kestrelon/Kestrelon/history.jsonl"
    done
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$data" xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
      answer() {  # the keys given, each confirmed; a box that comes up is closed
        for key in "$@"; do
          xdotool key "$key"; sleep 0.3; xdotool key Return; sleep 1
          if xdotool search --onlyvisible --name "^Kestrelon\$" >/dev/null 2>&1; then xdotool key Return; sleep 0.8; fi
        done
      }
      dialog() {  # the pointer into the list window titled $1, then its picture as $2
        local id; id=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
        eval "$(xdotool getwindowgeometry --shell "$id")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.5
        import -window "$id" "$2"
      }
      "$0/bin/kestrelon" & program=$!
      sleep 8; xdotool mousemove 170 60; sleep 0.5
      xdotool key space; sleep 0.8
      answer a b c d
      history=$(cat "$1"/Kestrelon/Kestrelon/history.jsonl 2>/dev/null)
      case $history in *\"wrong\":3,*) ;; *) kill $program; exit 1;; esac
      xdotool mousemove 15 10 click 1; sleep 0.8; xdotool mousemove 80 75 click 1; sleep 1.5
      dialog "Review Mistakes" "$2/review.png"
      xdotool key Tab; sleep 0.3; xdotool key Return; sleep 1; xdotool mousemove 170 60
      answer a b c
      import -window root -crop 347x204+0+0 "$2/practice.png"
      xdotool mousemove 15 10 click 1; sleep 0.8; xdotool mousemove 80 119 click 1; sleep 1.5
      dialog "Score History" "$2/history.png"
      xdotool key Escape; sleep 0.5
      kill $program' "$build" "$data" "$work" && break
  done
  cp "$work/review.png" "$root/docs/review-mistakes.png"
  cp "$work/practice.png" "$root/docs/practice-score.png"
  cp "$work/history.png" "$root/docs/score-history.png"
}
review_shots

# The checker window as an author meets it: from the player's File menu on a quiz
# whose delimiter is wrong, and as the desktop entry starts it (kestrelon-checker
# FILE) on one with a blank at the end of a value.
checker_shots() {
  cp "$root/tests/data/check/wrong-delimiter.txt" "$root/tests/data/check/trailing-blank.txt" "$work/"
  mkdir -p "$work/config/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$work/wrong-delimiter.txt" > "$work/config/Kestrelon/Kestrelon.conf"
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    "$0/bin/kestrelon" & program=$!
    sleep 4
    # File, then Check Quiz File… below Score History.
    xdotool mousemove 15 10 click 1; sleep 1; xdotool mousemove 80 141 click 1; sleep 2
    id=$(xdotool search --sync --onlyvisible --name "Quiz Checker\$" | head -1)
    import -window "$id" "$1/checker-menu.png"
    kill "$program"' "$build" "$work"
  cp "$work/checker-menu.png" "$root/docs/checker-wrong-delimiter.png"
  XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    "$0/bin/kestrelon-checker" "$1/trailing-blank.txt" & program=$!
    sleep 3
    id=$(xdotool search --sync --onlyvisible --name "Quiz Checker\$" | head -1)
    import -window "$id" "$1/checker-blank.png"
    kill "$program"' "$build" "$work"
  cp "$work/checker-blank.png" "$root/docs/checker-trailing-blank.png"
  # Three mistakes, two of which stop the player: all three rows at once, each whole.
  cp "$root/tests/data/check/three-mistakes.txt" "$work/"
  XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    "$0/bin/kestrelon-checker" "$1/three-mistakes.txt" & program=$!
    sleep 3
    id=$(xdotool search --sync --onlyvisible --name "Quiz Checker\$" | head -1)
    import -window "$id" "$1/checker-three.png"
    kill "$program"' "$build" "$work"
  cp "$work/checker-three.png" "$root/docs/checker-three-mistakes.png"
}
checker_shots

# A table copied in a spreadsheet, pasted into the checker window (Paste Table): the
# maker with its sample questions, the quiz saved and checked, and played. Needs
# xclip besides.
table_shots() {
  printf 'Country\tCapital\tCurrency\tLanguage\nFrance\tParis\tEuro\tFrench\nGermany\tBerlin\tEuro\tGerman\nItaly\tRome\tEuro\tItalian\nPoland\tWarsaw\tZ\xc5\x82oty\tPolish\nSweden\tStockholm\tKrona\tSwedish\nHungary\tBudapest\tForint\tHungarian\nNorway\tOslo\tKrone\tNorwegian\n' \
    > "$work/europe.tsv"
  rm -f "$work/config/Kestrelon/Kestrelon.conf"
  XDG_CONFIG_HOME="$work/config" xvfb-run -a -s '-screen 0 1400x950x24' bash -c '
    xclip -selection clipboard -i "$1/europe.tsv" & sleep 0.5
    "$0/bin/kestrelon-checker" & program=$!
    sleep 3
    xdotool windowfocus "$(xdotool search --sync --onlyvisible --name "Quiz Checker\$" | head -1)"
    xdotool key alt+p; sleep 3
    xdotool type --delay 20 "Countries of Europe"; sleep 2
    import -window "$(xdotool search --name "New Quiz from Table" | head -1)" "$1/maker.png"
    xdotool key alt+s; sleep 2
    xdotool key ctrl+a; xdotool type --delay 20 "$1/europe.txt"; xdotool key Return; sleep 3
    import -window "$(xdotool search --onlyvisible --name "Quiz Checker\$" | head -1)" "$1/maker-saved.png"
    kill "$program"' "$build" "$work"
  cp "$work/maker.png" "$root/docs/table-maker.png"
  convert "$work/maker.png" -resize 700x "$root/docs/help/table-maker.png"
  cp "$work/maker-saved.png" "$root/docs/table-maker-saved.png"
  XDG_CONFIG_HOME="$work/config2" xvfb-run -a -s '-screen 0 640x480x24' bash -c '
    "$0/bin/kestrelon" "$1/europe.txt" & program=$!
    sleep 3
    import -window root "$1/played.png"
    kill "$program"' "$build" "$work"
  convert "$work/played.png" -trim +repage "$root/docs/table-quiz-played.png"
}
table_shots

# The window in German with its File menu open, and mirrored in Arabic on a quiz in
# Arabic: the interface's language from the environment, as a desktop sets it.
language_shot() {
  local language=$1 locale=$2 quiz=$3 keys=$4 out=$5
  mkdir -p "$work/config/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$quiz" > "$work/config/Kestrelon/Kestrelon.conf"
  XDG_CONFIG_HOME="$work/config" LANGUAGE=$language LANG=$locale xvfb-run -a -s '-screen 0 480x300x24' bash -c '
    "$0/bin/kestrelon" & program=$!
    sleep 3
    for key in $1; do xdotool key "$key"; sleep 0.6; done
    import -window root "$2"
    kill "$program"' "$build" "$keys" "$work/language.png"
  convert "$work/language.png" -trim +repage "$out"
}
language_shot de de_DE.UTF-8 "$root/tests/data/capitals-de.txt" "space alt+d" "$root/docs/qt-german.png"
language_shot ar ar_EG.UTF-8 "$root/tests/data/capitals-ar.txt" "space" "$root/docs/qt-arabic.png"
