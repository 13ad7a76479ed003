#!/usr/bin/env bash
# Hostile inputs against the program's own ordinary figures, each a paired run of
# bin/paired: the hostile case and its ordinary counterpart alternate in fresh
# processes (AB BA AB ...), and each figure is the min / median of the per-pair
# ratios (time, and peak resident set).
#
#   bench/stress.sh [BUILD_DIR] [help|layout|quiz|check|all]     (default: build all)
#
# PAIRS (default 5) pairs after WARMUP (1) warm-up pairs, for time and memory alike.
#
# quiz: bin/quizdriver opens a quiz file and answers its first three questions (as
# Open and three OKs in the window), for files of 1 MB, 64 MB and 1 GB shaped as the
# issue found them (one line; a valid quiz with one huge data line; four data lines
# without the delimiter; a huge answer field) and a quiz at the limits (900 data
# lines of 32,000 characters), against opening the sample quiz. Time is fork to exit;
# every run starts as a first run (the settings store is /dev/null). The 1 GB file
# is made once and run in one pair.
#
# help: the program's own help viewer (bin/help_page, offscreen) on the hostile help
# file of the tests at the issue's sizes (24 nested tables, one image under twenty
# URLs and a 5000 x 5000 one, a 15 MiB topic, a contents name of 8 MiB), compiled
# here with chmcmd, against the largest page of the program's own help. Time is what
# help_page prints: open_ms from the request to the first painted page, click_ms for
# one click on the first contents entry. Then the topics within the size budget
# that once froze the window for up to two minutes (2,200 small tables inside seven
# more, 10,900 nested quotes, a word of 120,000 characters, spans of 100,000, a row
# of 21,800 cells), from the same help file at its test size (so that the file held
# in memory is small), each against the largest page: layout_ms, from the request to
# the page laid out to its end. layout runs these last rows alone.
#
# check: bin/kestrelon-check against the loader (bin/load_once load, a session's
# load in a fresh process) on the same file, both first runs in fresh processes: the
# quiz at the limits (32,767 data lines of about a thousand characters in ten
# categories, 32 MB, and 1,000 question lines) and 1,000 question lines over 32,767
# short data lines in ten categories. Each side runs under sh -c, so that the
# checker's exit status 1 for warnings ends no pair.
#
# Every generated file lives in a temporary folder, removed at the end. Last it
# prints the figures as Markdown rows for docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
part=${2:-all}
pairs=${PAIRS:-5}
warmup=${WARMUP:-1}
paired=$build/bin/paired
[ -x "$paired" ] || { echo "missing $paired: build first (scripts/build)" >&2; exit 1; }
[ "$part" = check ] || command -v chmcmd >/dev/null || { echo "missing chmcmd: run scripts/setup" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

field() { grep '^result ' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
rows=()
# compare LABEL PAIRS WARMUP "TIME MEASURE" OPTIONS... -- A... -- B...: a time run
# (with the measure options in the fourth argument) and a memory run of the same two
# commands, one table row.
compare() {
  local label=$1 n=$2 w=$3
  local measure=($4)
  shift 4
  echo "== $label"
  "$paired" "${measure[@]}" --pairs "$n" --warmup "$w" "$@" | tee "$work/time"
  "$paired" --measure rss --pairs "$n" --warmup "$w" "$@" | tee "$work/rss"
  rows+=("$(awk -v t="$label" -v tlo="$(field "$work/time" ratio_min)" -v tmed="$(field "$work/time" ratio_median)" \
    -v ta="$(field "$work/time" a_median)" -v tb="$(field "$work/time" b_median)" \
    -v rlo="$(field "$work/rss" ratio_min)" -v rmed="$(field "$work/rss" ratio_median)" \
    -v ra="$(field "$work/rss" a_median)" -v d="$(field "$work/rss" diff_median)" 'BEGIN {
    printf "| %s | %.2f / %.2f (%.1f ms against %.1f ms) | %.2f / %.2f (%.1f MiB, %+.1f MiB) |", t, tlo, tmed, ta, tb, rlo, rmed, ra, d }')")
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

  # script FILE: start on the sample quiz, open FILE, answer three questions
  script() { printf 'start\ndialog %s\nopen\nkey a\nok\nkey a\nok\nkey a\nok\n' "$1"; }
  script "$q/app/Orvandel.txt" >"$q/ordinary.script"
  drive=("$driver" --appdir "$q/app" --settings /dev/null --seed 1)
  for name in one-line-1048576 data-line-1048576 no-delimiter-1048576 answer-field-1048576 one-line-67108864 \
              data-line-67108864 at-the-limits one-line-1g; do
    script "$q/$name.txt" >"$q/$name.script"
    n=$pairs w=$warmup
    [ "$name" != one-line-1g ] || { n=1 w=0; }  # once only: the machine is shared
    compare "quiz $name, Open and three questions" "$n" "$w" "--measure wall" \
      --name-a "$name" --name-b ordinary --stdin-a "$q/$name.script" --stdin-b "$q/ordinary.script" \
      -- "${drive[@]}" -- "${drive[@]}"
  done
  rm -f "$q/one-line-1g.txt"
fi

if [ "$part" = check ] || [ "$part" = all ]; then
  checker=$build/bin/kestrelon-check
  once=$build/bin/load_once
  for program in "$checker" "$once"; do
    [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
  done
  c=$work/check
  mkdir -p "$c"
  # check_quiz NAME PAD: 32,767 data lines in ten categories, each value padded to PAD
  # characters, and 1,000 question lines.
  check_quiz() {
    awk -v pad="$2" 'BEGIN {
      printf "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nAt the limits"
      for (c = 1; c <= 10; c++) printf ";Category %d", c
      printf "\r\n"
      fill = sprintf("%*s", pad, ""); gsub(/ /, "x", fill)
      for (i = 1; i <= 32767; i++) {
        printf "Subject %d", i
        for (c = 1; c <= 10; c++) { v = sprintf("v%d-%d-%s", c, i % 97, fill); printf ";%s", substr(v, 1, pad) }
        printf "\r\n"
      }
      printf "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n"
      for (q = 1; q <= 1000; q++) printf "%d What is the [CAT] of [OBJ]?\r\n", q
      printf "SCORES\r\n" }' >"$c/$1.txt"
  }
  check_quiz at-the-limits 98
  check_quiz thousand-questions 8
  ls -l "$c"
  for name in at-the-limits thousand-questions; do
    compare "check $name.txt, against its load" "$pairs" "$warmup" "--measure wall" \
      --name-a check --name-b load -- sh -c '"$0" "$1" >/dev/null; [ $? -le 1 ]' "$checker" "$c/$name.txt" \
      -- sh -c '"$0" load "$1" >/dev/null' "$once" "$c/$name.txt"
  done
fi

if [ "$part" = help ] || [ "$part" = layout ] || [ "$part" = all ]; then
  page=$build/bin/help_page
  [ -x "$page" ] || { echo "missing $page: build first (scripts/build)" >&2; exit 1; }
  ordinary=("$page" "$build/bin/QuizHelp.chm" /quiz-format.html)
  if [ "$part" != layout ]; then
    cp -r tests/help/hostile "$work/help"
    cmake -DOUT="$work/help" -DTOPIC_LINES=262144 -DNAME_BYTES=8388608 -P tests/help/hostile/make_large.cmake
    (cd "$work/help" && chmcmd hostile.hhp >/dev/null)
    chm=$work/help/hostile.chm
    for topic in nested images large; do
      compare "help $topic.html, open to the first painted page" "$pairs" "$warmup" "--measure stdout --field open_ms" \
        --name-a "$topic" --name-b ordinary -- "$page" "$chm" "/$topic.html" -- "${ordinary[@]}"
    done
    # The 8 MiB contents name costs at each click.
    compare "help contents click, 8 MiB name" "$pairs" "$warmup" "--measure stdout --field click_ms" \
      --name-a longname --name-b ordinary -- "$page" "$chm" /images.html -- "${ordinary[@]}"
  fi

  cp -r tests/help/hostile "$work/layout"
  cmake -DOUT="$work/layout" -P tests/help/hostile/make_large.cmake
  (cd "$work/layout" && chmcmd hostile.hhp >/dev/null)
  for topic in small-tables blockquotes long-word spans wide-row; do
    compare "help $topic.html, laid out to its end" "$pairs" "$warmup" "--measure stdout --field layout_ms" \
      --name-a "$topic" --name-b ordinary -- "$page" "$work/layout/hostile.chm" "/$topic.html" -- "${ordinary[@]}"
  done
fi

echo
echo "| input | time, paired ratio min / median (medians) | peak memory, paired ratio min / median (median, difference) |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
