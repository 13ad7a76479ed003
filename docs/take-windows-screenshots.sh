#!/usr/bin/env bash
# Takes the Windows program's screenshots of docs/ under Wine on a virtual display:
# long captions cut with their tool tip, a quiz file opened from the command line
# as "Open with" opens it, and the checker window:
# from the player's File menu on a quiz whose delimiter is wrong, and from its
# Start-menu entry (the installer run silently first) on one with a blank at the end
# of a value, chosen with Open…; a table pasted into New Quiz from Table; and the
# review of a pass's mistakes and the score history; the installer's pages. Needs the
# Windows build (scripts/test-windows), xvfb-run, xclip,
# xdotool and ImageMagick; holds the Wine lock as the Windows check does.
#   docs/take-windows-screenshots.sh [WINDOWS_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$root/docs/long-quiz.sh" > "$work/long.txt"
cp "$root/tests/data/elements.txt" "$work/elements.txt"
(
  flock 9
  xvfb-run -a -s '-screen 0 640x400x24' bash -c '
    build=$0 work=$1 root=$2
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Filename /d "Z:$work/long.txt" /f >/dev/null 2>&1
    wine "$build/bin/kestrelon.exe" & program=$!
    sleep 10
    xdotool windowfocus "$(xdotool search --name "Long Questions" | head -1)" 2>/dev/null || true
    xdotool key space; sleep 1
    xdotool mousemove 150 60; sleep 0.3; xdotool mousemove 155 62; sleep 3
    import -window root "$work/long.png"
    kill "$program"; sleep 1
    wine "$build/bin/kestrelon.exe" "Z:$work/elements.txt" & program=$!
    # The window named by the quiz, once Wine has mapped it.
    timeout 60 xdotool search --sync --onlyvisible --name "Elements" >/dev/null || true
    sleep 3
    import -window root "$work/open-with.png"
    kill "$program"' "$build" "$work" "$root" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
convert "$work/long.png" -trim +repage "$root/docs/windows-long-captions.png"
convert "$work/open-with.png" -trim +repage "$root/docs/windows-open-with.png"

# The checker window, on a larger screen.
cp "$root/tests/data/check/wrong-delimiter.txt" "$root/tests/data/check/trailing-blank.txt" "$work/"
(
  flock 9
  xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    build=$0 work=$1 windows_work=$2
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Filename /d "Z:$work/wrong-delimiter.txt" /f >/dev/null 2>&1
    wine "$build/bin/kestrelon.exe" & program=$!
    sleep 10
    xdotool windowfocus "$(xdotool search --name "Capitals" | head -1)" 2>/dev/null || true
    # File > Check Quiz File…: the menu bar, File, then down past Open, Reset Score,
    # Review Mistakes, Practise Mistakes and Score History.
    xdotool key F10; sleep 0.5; xdotool key Down; sleep 0.5
    for i in 1 2 3 4 5; do xdotool key Down; sleep 0.2; done
    xdotool key Return; sleep 4
    import -window "$(xdotool search --name "Quiz Checker\$" | head -1)" "$work/checker-menu.png"
    kill "$program"; sleep 1
    wine "$build/Kestrelon-1.0.2-setup.exe" /S; sleep 2
    wine cmd /c start "" "%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrelon Quiz Checker.lnk"
    sleep 8
    xdotool windowfocus "$(xdotool search --name "Quiz Checker\$" | head -1)" 2>/dev/null || true
    xdotool key alt+o; sleep 3
    # The dialog takes a Windows path only.
    xdotool type --delay 20 "$windows_work\\trailing-blank.txt"; xdotool key Return; sleep 3
    import -window "$(xdotool search --name "Quiz Checker\$" | head -1)" "$work/checker-start.png"
    wineserver -k' "$build" "$work" "Z:${work//\//\\}" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
cp "$work/checker-menu.png" "$root/docs/windows-checker-wrong-delimiter.png"
cp "$work/checker-menu.png" "$root/docs/help/checker-window.png"
cp "$work/checker-start.png" "$root/docs/windows-checker-trailing-blank.png"

# A table pasted from a spreadsheet into the checker window's New Quiz from Table,
# and the quiz it made, saved and checked. Wine hands the X clipboard on to the
# program's.
printf 'Country\tCapital\tCurrency\tLanguage\nFrance\tParis\tEuro\tFrench\nGermany\tBerlin\tEuro\tGerman\nItaly\tRome\tEuro\tItalian\nPoland\tWarsaw\tZ\xc5\x82oty\tPolish\nSweden\tStockholm\tKrona\tSwedish\nHungary\tBudapest\tForint\tHungarian\nNorway\tOslo\tKrone\tNorwegian\n' \
  > "$work/europe.tsv"
(
  flock 9
  xvfb-run -a -s '-screen 0 1280x900x24' bash -c '
    build=$0 work=$1 windows_work=$2
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    xclip -selection clipboard -i "$work/europe.tsv" & sleep 0.5
    wine "$build/bin/kestrelon-checker.exe" & program=$!
    sleep 10
    xdotool windowfocus "$(xdotool search --name "Quiz Checker\$" | head -1)" 2>/dev/null || true
    xdotool key alt+p; sleep 5
    xdotool type --delay 20 "Countries of Europe"; sleep 3
    import -window "$(xdotool search --name "New Quiz from Table" | head -1)" "$work/maker.png"
    xdotool key alt+s; sleep 3
    xdotool type --delay 20 "$windows_work\\europe.txt"; xdotool key Return; sleep 4
    import -window "$(xdotool search --name "Quiz Checker\$" | head -1)" "$work/maker-saved.png"
    wineserver -k' "$build" "$work" "Z:${work//\//\\}" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
cp "$work/maker.png" "$root/docs/windows-table-maker.png"
cp "$work/maker-saved.png" "$root/docs/windows-table-maker-saved.png"

# The window in French with its File menu open, and mirrored in Arabic on a quiz in
# Arabic: the interface's language from the setting Language.
cp "$root/tests/data/capitals-ar.txt" "$work/"
(
  flock 9
  xvfb-run -a -s '-screen 0 640x400x24' bash -c '
    build=$0 work=$1
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    shot() {
      wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Language /d "$1" /f >/dev/null 2>&1
      wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Filename /d "Z:$2" /f >/dev/null 2>&1
      wine "$build/bin/kestrelon.exe" & program=$!
      sleep 10
      xdotool windowfocus "$(xdotool search --onlyvisible --name "$3" | head -1)" 2>/dev/null || true
      for key in $4; do xdotool key "$key"; sleep 0.7; done
      sleep 1
      import -window root "$5"
      kill "$program"; sleep 1
    }
    # Windows has Arabic in its system fonts; Wine'"'"'s stand-ins for them need a font
    # of the system linked for it.
    for face in "MS Sans Serif" "Microsoft Sans Serif" "Tahoma" "MS Shell Dlg"; do
      wine reg add "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink" \
        /v "$face" /t REG_MULTI_SZ /d "DejaVuSans.ttf,DejaVu Sans" /f >/dev/null 2>&1
    done
    shot fr "$work/elements.txt" "Elements" "space alt+f" "$work/french.png"
    shot ar "$work/capitals-ar.txt" "عواصم" "space" "$work/arabic.png"' "$build" "$work" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
convert "$work/french.png" -trim +repage "$root/docs/windows-french.png"
convert "$work/arabic.png" -trim +repage "$root/docs/windows-arabic.png"

# A learner's pass of the elements quiz answered a, b, c, d, its review, and the
# score history with four earlier passes written into it first, for its chart.
(
  flock 9
  xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    build=$0 work=$1 windows_work=$2
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    quiz="$windows_work\\elements.txt"
    wine reg add "HKCU\\Software\\Kestrelon\\Kestrelon\\Settings" /v Filename /d "$quiz" /f >/dev/null 2>&1
    history="$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d "\r")")/Kestrelon"
    mkdir -p "$history"
    file=${quiz//\\/\\\\}
    for pass in "2026-12-14T10:05:00+01:00 1 4 20 Practice more." "2026-12-16T10:10:00+01:00 2 2 50 Practice more." \
      "2026-12-18T10:02:00+01:00 3 1 75 Grade C+" "2026-12-21T09:58:00+01:00 2 2 50 Practice more."; do
      set -- $pass
      printf "{\"v\":1,\"time\":\"%s\",\"title\":\"Elements Quiz\",\"file\":\"%s\",\"category\":\"All\",\"practice\":false,\"right\":%s,\"wrong\":%s,\"percent\":%s,\"grade\":\"%s\",\"missed\":[]}\n" \
        "$1" "$file" "$2" "$3" "$4" "${*:5}" >> "$history/history.jsonl"
    done
    wine "$build/bin/kestrelon.exe" & program=$!
    timeout 60 xdotool search --sync --onlyvisible --name "Elements" >/dev/null || true
    sleep 3
    xdotool windowfocus "$(xdotool search --onlyvisible --name "Elements" | head -1)" 2>/dev/null || true
    xdotool key space; sleep 1
    for key in a b c d; do
      xdotool key "$key"; sleep 0.3; xdotool key Return; sleep 1.5
      # The explanation after a wrong answer.
      if xdotool search --onlyvisible --name "^Kestrelon\$" >/dev/null 2>&1; then xdotool key Return; sleep 1; fi
    done
    menu() {  # File, then the item $1 places below Open, then the window titled $2 as $3
      xdotool key F10; sleep 0.5; xdotool key Down; sleep 0.5
      for i in $(seq "$1"); do xdotool key Down; sleep 0.2; done
      xdotool key Return
      timeout 20 xdotool search --sync --onlyvisible --name "^$2\$" >/dev/null || true
      sleep 2
      import -window "$(xdotool search --onlyvisible --name "^$2\$" | head -1)" "$3"
      xdotool key Escape; sleep 1
    }
    menu 2 "Review Mistakes" "$work/windows-review.png"
    menu 4 "Score History" "$work/windows-history.png"
    wineserver -k' "$build" "$work" "Z:${work//\//\\}" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
cp "$work/windows-review.png" "$root/docs/windows-review-mistakes.png"
cp "$work/windows-history.png" "$root/docs/windows-score-history.png"

# The per-user installer's wizard with its own pictures: the welcome page, the folder
# page under its header, and the last page.
(
  flock 9
  xvfb-run -a -s '-screen 0 800x600x24' bash -c '
    build=$0 work=$1
    trap "wineserver -k 2>/dev/null || true" EXIT
    wineboot --init >/dev/null 2>&1
    wine "$build/Kestrelon-1.0.2-setup.exe" &
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "Kestrelon.*Setup" | head -1)
    sleep 3
    page() {  # the wizard as $1, then Enter for its default button
      xdotool windowfocus "$id" 2>/dev/null || true
      import -window "$id" "$1"
      xdotool key Return
    }
    page "$work/setup-welcome.png"; sleep 2
    page "$work/setup-folder.png"; sleep 10
    page "$work/setup-finish.png"; sleep 3
    wineserver -k' "$build" "$work" 9>&-
) 9>"${KESTRELON_WINE_LOCK:-/tmp/kestrelon-wine.lock}"
cp "$work/setup-welcome.png" "$root/docs/windows-setup-welcome.png"
cp "$work/setup-folder.png" "$root/docs/windows-setup-folder.png"
cp "$work/setup-finish.png" "$root/docs/windows-setup.png"
