#!/usr/bin/env bash
# Hostile inputs against the program's own ordinary figures, as paired ratios: each
# hostile case runs in turn with its ordinary counterpart, RUNS times (default 5),
# and the medians are compared. Peak memory is GNU time's maximum resident set.
#
#   bench/stress.sh [BUILD_DIR] [help|quiz|all]     (default: build all)
#
# help: the program's own help viewer (bin/help_page, offscreen) on the hostile help
# file of the tests at the issue's sizes (24 nested tables, one image under twenty
# URLs and a 5000 x 5000 one, a 15 MiB topic, a contents name of 8 MiB), compiled
# here with chmcmd, against the largest page of the program's own help.
#
# quiz: bin/quizdriver opens a quiz file and answers its first three questions (as
# Open and three OKs in the window), for files of 1 MB, 64 MB and 1 GB shaped as the
# issue found them (one line; a valid quiz with one huge data line; four data lines
# without the delimiter; a huge answer field) and a quiz at the limits (900 data
# lines of 32,000 characters), against the sample quiz. The 1 GB file is made once.
#
# Every generated file lives in a temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
part=${2:-all}
runs=${RUNS:-5}
for tool in chmcmd /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# median of the numbers on stdin
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run NAME COMMAND...: one timed run; appends "ms rss_kib" to $work/NAME.runs. The
# command prints key=value pairs; the first *_ms value it prints is the time (or
# the wall time of the whole run when it prints none).
run() {
  local name=$1
  shift
  local start end out
  start=$(date +%s%N)
  out=$(/usr/bin/time -f 'rss_kib=%M' "$@" 2>&1 | tr ' ' '\n')
  end=$(date +%s%N)
  local ms rss
  ms=$(grep -m1 -E '^[a-z_]+_ms=' <<<"$out" | cut -d= -f2 || true)
  [ -n "$ms" ] || ms=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) / 1e6 }')
  rss=$(grep -m1 '^rss_kib=' <<<"$out" | cut -d= -f2)
  echo "$ms $rss" >>"$work/$name.runs"
}

# report NAME BASELINE: medians of both and their ratios
report() {
  local name=$1 base=$2
  local ms rss bms brss
  ms=$(cut -d' ' -f1 "$work/$name.runs" | median)
  rss=$(cut -d' ' -f2 "$work/$name.runs" | median)
  bms=$(cut -d' ' -f1 "$work/$base.runs" | median)
  brss=$(cut -d' ' -f2 "$work/$base.runs" | median)
  awk -v n="$name" -v ms="$ms" -v rss="$rss" -v bms="$bms" -v brss="$brss" 'BEGIN {
    printf "%-22s %9.1f ms %8.1f MiB   time x%-6.2f memory x%-5.2f (+%.1f MiB)\n",
      n, ms, rss / 1024, ms / bms, rss / brss, (rss - brss) / 1024 }'
}

# line N CHAR: N characters CHAR, no line break
line() { head -c "$1" /dev/zero | tr '\0' "$2"; }

if [ "$part" = quiz ] || [ "$part" = all ]; then
  driver=$build/bin/quizdriver
  [ -x "$driver" ] || { echo "missing $driver: build first (scripts/build)" >&2; exit 1; }
  q=$work/quiz
  mkdir -p "$q/app"
  cp data/Orvandel.txt "$q/app/"
  header='KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,Colour\r\n'
  tail='\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n1-3 What is the [CAT] of [OBJ]?\r\nSCORES\r\n'
  for size in 1048576 67108864; do
    line "$size" x >"$q/one-line-$size.txt"
    { printf "$header"; printf 'a,'; line "$size" x; printf '\r\nb,2\r\nc,3\r\nd,4\r\ne,5\r\n'; printf "$tail"; } >"$q/data-line-$size.txt"
  done
  size=1048576
  { printf "$header"; for _ in 1 2 3 4; do line $((size / 4)) y; printf '\r\n'; done; printf "$tail"; } >"$q/no-delimiter-$size.txt"
  { printf "$header"; printf 'a,'; line "$size" v; printf '\r\nb,2\r\nc,3\r\nd,4\r\ne,5\r\n'; printf "$tail"; } >"$q/answer-field-$size.txt"
  { printf "$header"; for i in $(seq 900); do printf 'o%d,' "$i"; line 32000 "$(printf '%x' $((i % 16)))"; printf '\r\n'; done; printf "$tail"; } >"$q/at-the-limits.txt"
  line 1073741824 x >"$q/one-line-1g.txt"

  drive() {  # drive FILE: start on the sample quiz, open FILE, three questions
    printf 'start\ndialog %s\nopen\nkey a\nok\nkey a\nok\nkey a\nok\n' "$1" |
      "$driver" --appdir "$q/app" --settings "$q/settings-$$.ini" --seed 1 >/dev/null
  }
  export -f drive
  export driver q
  echo "== quiz: Open and the first three questions ($runs runs each, medians)"
  cases=(one-line-1048576 data-line-1048576 no-delimiter-1048576 answer-field-1048576 one-line-67108864
         data-line-67108864 at-the-limits)
  for _ in $(seq "$runs"); do
    run quiz-ordinary bash -c 'drive "$q/app/Orvandel.txt"'
    for name in "${cases[@]}"; do run "quiz-$name" bash -c "drive \"\$q/$name.txt\""; done
  done
  # Once only: the machine is shared.
  run quiz-one-line-1g bash -c 'drive "$q/one-line-1g.txt"'
  rm -f "$q/one-line-1g.txt"
  report quiz-ordinary quiz-ordinary
  for name in "${cases[@]}" one-line-1g; do report "quiz-$name" quiz-ordinary; done
fi

if [ "$part" = help ] || [ "$part" = all ]; then
  page=$build/bin/help_page
  [ -x "$page" ] || { echo "missing $page: build first (scripts/build)" >&2; exit 1; }
  cp -r tests/help/hostile "$work/help"
  cmake -DOUT="$work/help" -DTOPIC_LINES=262144 -DNAME_BYTES=8388608 -P tests/help/hostile/make_large.cmake
  (cd "$work/help" && chmcmd hostile.hhp >/dev/null)
  chm=$work/help/hostile.chm
  echo "== help viewer: open to the first painted page ($runs runs each, medians)"
  for _ in $(seq "$runs"); do
    run help-ordinary "$page" "$build/bin/QuizHelp.chm" /quiz-format.html
    run help-nested "$page" "$chm" /nested.html
    run help-images "$page" "$chm" /images.html
    run help-large "$page" "$chm" /large.html
  done
  report help-ordinary help-ordinary
  for name in help-nested help-images help-large; do report "$name" help-ordinary; done
  # The 8 MiB contents name costs at opening and at each click, which help_page
  # times as click_ms.
  rm -f "$work"/click*.runs
  for _ in $(seq "$runs"); do
    run click-ordinary sh -c "'$page' '$build/bin/QuizHelp.chm' /quiz-format.html | sed 's/open_ms=[^ ]* //'"
    run click-longname sh -c "'$page' '$chm' /images.html | sed 's/open_ms=[^ ]* //'"
  done
  report click-ordinary click-ordinary
  report click-longname click-ordinary
fi
