# Sourced by the start-up benchmarks: a display of their own on Xvfb, so that nothing
# else draws on it and no window manager stands between a program and its window,
# and empty homes for the settings, data and caches of the programs measured, so
# that nothing of an earlier run or of the user's own is read. Sets DISPLAY and work
# (a temporary folder, removed at exit with the display).
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
display=$((100 + RANDOM % 400))
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start on :$display" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$work/config-empty XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# No session bus, and none started on demand: every program measured goes without.
export DBUS_SESSION_BUS_ADDRESS=disabled:
chmod 700 "$XDG_RUNTIME_DIR"

# largest_quiz FILE [LINES]: a quiz of LINES data lines (default 32,767, the most the
# format allows), every question asking for one of five columns.
largest_quiz() {
  local lines=${2:-32767}
  {
    printf "' Generated for the benchmarks\r\nKESTRELON=VER10\r\nDELIMITER=\";\"\r\nDEFAULT=all\r\n"
    printf 'DATA=OBJECT\r\nGenerated Elements;Symbol;Atomic number;Group;Period;State\r\n'
    awk -v n="$lines" 'BEGIN { split("Solid Liquid Gas Plasma Gel Foam Glass", s, " ")
           for (i = 1; i <= n; i++)
             printf "Element %d;E%d;%d;%d;%d;%s\r\n", i, i, i, i % 18 + 1, i % 7 + 1, s[i % 7 + 1] }'
    printf '\r\nQUESTIONS\r\n1-30000 What is the [CAT] of [OBJ]?\r\nSCORES\r\n'
  } >"$1"
}

# remember_quiz DIR FILE: a settings home (for XDG_CONFIG_HOME) that remembers FILE,
# so that start-up loads it.
remember_quiz() {
  mkdir -p "$1/Kestrelon"
  printf '[Settings]\nFilename=%s\n' "$2" >"$1/Kestrelon/Kestrelon.conf"
}

# result_field KEY: the value of KEY in the "result" line paired printed on stdin.
result_field() { grep '^result ' | tr ' ' '\n' | sed -n "s/^$1=//p"; }
