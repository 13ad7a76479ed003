#!/usr/bin/env bash
# The peer table: the quiz player, the minimal Qt 6 window (bench/minimal_window.cpp)
# and KDE's KWordQuiz, all on one Xvfb display of this script's own in the same run,
# each time a paired run of bin/paired (the two programs alternate in fresh
# processes, AB BA AB ...; ratios are the min / median of the per-pair ratios).
#
#   bench/peer.sh [BUILD_DIR]     (default: build; needs bin/kestrelon,
#                                  bin/minimal_window and bin/paired)
#
# KWordQuiz comes from the Debian package kwordquiz, which THIS SCRIPT installs with
# apt-get when it is missing (as root, or through sudo), with about 200 packages it
# depends on (Qt 5, KDE Frameworks, Phonon and VLC). Nothing else in the project
# installs it: not scripts/setup, not the tests, not CI.
#
# PAIRS (default 10) and WARMUP (2) set the pairs of the timings, MEMORY_PAIRS (3)
# those of the memory figures. What each row measures:
#
# - start-up: fork to the MapNotify of the program's window, no file given (the
#   quiz player shows its sample quiz, as on a first run).
# - idle memory: the resident set two seconds after that map.
# - open N entries: fork to the window mapped with the file's title in it: the quiz
#   player starts with the file remembered in its settings store (it loads it before
#   it shows the window); KWordQuiz gets the file on its command line (it shows its
#   window, then reads the file and names it in the title). The files hold the same
#   N entries, a word and its symbol: a quiz of one category, and a KVTML 2
#   vocabulary of two columns in one lesson.
# - memory with N entries: the resident set two seconds after that.
# - installed size beyond the toolkit: what the program itself installs, without
#   Qt, KDE Frameworks or other libraries it shares with other programs (printed
#   under the table).
#
# Prints the table in Markdown last, for docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kestrelon=$build/bin/kestrelon
minimal=$build/bin/minimal_window
paired=$build/bin/paired
pairs=${PAIRS:-10}
warmup=${WARMUP:-2}
memory_pairs=${MEMORY_PAIRS:-3}
for program in "$kestrelon" "$minimal" "$paired"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build)" >&2; exit 1; }
done

if ! command -v kwordquiz >/dev/null; then
  echo "KWordQuiz is missing: installing the Debian package kwordquiz for this benchmark"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
      --no-install-recommends kwordquiz; } || true
fi
if ! command -v kwordquiz >/dev/null; then
  echo "KWordQuiz could not be installed here (Debian package kwordquiz): no peer table." >&2
  exit 3
fi

source bench/display.sh

# The same N entries for both programs, titled "Vocabulary N".
vocabulary_quiz() {  # FILE N
  {
    printf "' Generated for the peer benchmark\r\nKESTRELON=VER10\r\nDELIMITER=\";\"\r\nDEFAULT=all\r\n"
    printf 'DATA=OBJECT\r\nVocabulary %d;Symbol\r\n' "$2"
    awk -v n="$2" 'BEGIN { for (i = 1; i <= n; i++) printf "Element %d;E%d\r\n", i, i }'
    printf '\r\nQUESTIONS\r\n1-30000 What is the [CAT] of [OBJ]?\r\nSCORES\r\n'
  } >"$1"
}
vocabulary_kvtml() {  # FILE N
  awk -v n="$2" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"
    print "<kvtml version=\"2.0\">"
    printf " <information><generator>bench</generator><title>Vocabulary %d</title></information>\n", n
    print " <identifiers>"
    print "  <identifier id=\"0\"><name>Element</name><locale>en</locale></identifier>"
    print "  <identifier id=\"1\"><name>Symbol</name><locale>en</locale></identifier>"
    print " </identifiers>"
    print " <entries>"
    for (i = 1; i <= n; i++)
      printf "  <entry id=\"%d\"><translation id=\"0\"><text>Element %d</text></translation>" \
             "<translation id=\"1\"><text>E%d</text></translation></entry>\n", i - 1, i, i
    print " </entries>"
    print " <lessons>"
    print "  <container><name>Lesson 1</name><inpractice>true</inpractice>"
    for (i = 1; i <= n; i++)
      printf "   <entry id=\"%d\"/>\n", i - 1
    print "  </container>"
    print " </lessons>"
    print "</kvtml>"
  }' >"$1"
}

# One paired run; KWordQuiz is always A, so every ratio reads "KWordQuiz / other".
declare -A value
run() {  # KEY LABEL PAIRED_ARGS...
  local key=$1 label=$2
  shift 2
  echo "== $label"
  if ! "$paired" "$@" | tee "$work/$key"; then
    echo "paired run failed: $label" >&2
    exit 1
  fi
  value[$key.a]=$(result_field a_median <"$work/$key")
  value[$key.b]=$(result_field b_median <"$work/$key")
  value[$key.ratio]=$(awk -v lo="$(result_field ratio_min <"$work/$key")" \
    -v med="$(result_field ratio_median <"$work/$key")" 'BEGIN { printf "%.2f / %.2f", lo, med }')
}

# KWordQuiz must start here at all before anything is measured.
if ! "$paired" --measure map --pairs 1 --warmup 0 -- kwordquiz -- "$minimal" >/dev/null; then
  echo "KWordQuiz is installed but does not show a window here: no peer table." >&2
  exit 3
fi

run startup "start-up to the window mapped: KWordQuiz against the quiz player" \
  --measure map --pairs "$pairs" --warmup "$warmup" -- kwordquiz -- "$kestrelon"
run startup-minimal "start-up to the window mapped: KWordQuiz against the minimal window" \
  --measure map --pairs "$pairs" --warmup "$warmup" -- kwordquiz -- "$minimal"
run idle "idle memory: KWordQuiz against the quiz player" \
  --measure idle --pairs "$memory_pairs" --warmup 1 -- kwordquiz -- "$kestrelon"
run idle-minimal "idle memory: KWordQuiz against the minimal window" \
  --measure idle --pairs "$memory_pairs" --warmup 1 -- kwordquiz -- "$minimal"

for n in 1000 30000; do
  title="Vocabulary $n"
  vocabulary_quiz "$work/$title.txt" "$n"
  vocabulary_kvtml "$work/$title.kvtml" "$n"
  remember_quiz "$work/config-$n" "$work/$title.txt"
  XDG_CONFIG_HOME=$work/config-$n run "open-$n" "open $n entries: KWordQuiz against the quiz player" \
    --measure map --title "$title" --pairs "$pairs" --warmup "$warmup" \
    -- kwordquiz "$work/$title.kvtml" -- "$kestrelon"
  XDG_CONFIG_HOME=$work/config-$n run "memory-$n" "memory with $n entries: KWordQuiz against the quiz player" \
    --measure idle --title "$title" --pairs "$memory_pairs" --warmup 1 \
    -- kwordquiz "$work/$title.kvtml" -- "$kestrelon"
done

# Installed size, KiB. The quiz player: what `cmake --install --strip` puts down
# (program, launcher, sample quiz, help file, desktop entry, metadata, icon). The
# minimal window: its stripped program. KWordQuiz: the Installed-Size of its own
# package, of the KDE Edu document library it reads vocabularies with, and of the
# vocabulary data it depends on.
cmake --install "$build" --prefix "$work/install" --strip >/dev/null
kestrelon_kib=$(du -sk --apparent-size "$work/install" | cut -f1)
strip -o "$work/minimal_window" "$minimal"
minimal_kib=$(du -k --apparent-size "$work/minimal_window" | cut -f1)
kwq_packages=(kwordquiz libkeduvocdocument5abi1 libkeduvocdocument-data kdeedu-kvtml-data)
kwq_kib=0
kwq_parts=
for package in "${kwq_packages[@]}"; do
  size=$(dpkg-query -W -f='${Installed-Size}' "$package" 2>/dev/null || echo 0)
  kwq_kib=$((kwq_kib + size))
  kwq_parts+="${kwq_parts:+, }$package $size KiB"
done

mib() { awk -v v="$1" 'BEGIN { printf "%.1f MiB", v }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.0f ms", v }'; }
version=$(dpkg-query -W -f='${Version}' kwordquiz)
version=${version#*:}  # without the epoch and the Debian revision
version=${version%-*}
echo
echo "| | Kestrelon | minimal Qt 6 window | KWordQuiz $version | KWordQuiz / Kestrelon, paired min / median |"
echo "|---|---|---|---|---|"
echo "| start-up to the window mapped | $(ms "${value[startup.b]}") | $(ms "${value[startup-minimal.b]}") | $(ms "${value[startup.a]}") | ${value[startup.ratio]} |"
echo "| idle memory (resident 2 s after the map) | $(mib "${value[idle.b]}") | $(mib "${value[idle-minimal.b]}") | $(mib "${value[idle.a]}") | ${value[idle.ratio]} |"
for n in 1000 30000; do
  label=${n%000},000
  echo "| open $label entries (to the window mapped with the file's title) | $(ms "${value[open-$n.b]}") | | $(ms "${value[open-$n.a]}") | ${value[open-$n.ratio]} |"
  echo "| memory with $label entries (resident 2 s after) | $(mib "${value[memory-$n.b]}") | | $(mib "${value[memory-$n.a]}") | ${value[memory-$n.ratio]} |"
done
awk -v k="$kestrelon_kib" -v m="$minimal_kib" -v q="$kwq_kib" 'BEGIN {
  printf "| installed size beyond the toolkit | %.1f MiB | %.2f MiB | %.1f MiB | %.1f (not paired) |\n",
         k / 1024, m / 1024, q / 1024, q / k }'
echo
echo "Medians of the paired runs; Kestrelon's and KWordQuiz's from the pairs of the two, the minimal window's from its pairs with KWordQuiz."
echo "Installed size: Kestrelon, the files of cmake --install --strip; the minimal window, its stripped program;"
echo "KWordQuiz, the Installed-Size of $kwq_parts (not Qt 5, KDE Frameworks, Phonon or VLC)."
