#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build, checked by
# lintian, installed with dpkg, the checker run on the installed sample quiz, the
# installed program and the checker window started on a display of their own and
# closed as a user closes them,
# and the package purged, after which nothing of it may be left.
#
#   check_deb.sh BUILD_DIR WINDOWCHECK
#
# It installs into the running system, so it needs root (CI runs as root); without
# root, or with a kestrelon package of someone else's already installed, it skips
# (status 77). One run at a time on a machine (the lock /tmp/kestrelon-package.lock).
set -euo pipefail
build=$(cd "$1" && pwd)
windowcheck=$2
skip=77

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the package test installs into the system with dpkg and needs root (CI runs as root)"
  exit $skip
fi
for tool in cpack dpkg-shlibdeps file lintian xvfb-run; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup" >&2; exit 1; }
done

exec 9>/tmp/kestrelon-package.lock
flock 9
installed() {
  case "$(dpkg-query -W -f='${db:Status-Status}' kestrelon 2>/dev/null || true)" in
    "" | not-installed) return 1 ;;
  esac
}
if installed; then
  echo "SKIP: a kestrelon package is installed on this machine already; the test installs and purges its own, so it leaves that one alone"
  exit $skip
fi

work=$(mktemp -d)
ours=0
cleanup() {
  [ "$ours" -eq 0 ] || dpkg --purge kestrelon >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "debian_package: $*" >&2; exit 1; }

echo "== building the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/kestrelon_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no kestrelon_VERSION_amd64.deb: $(ls "$work/out")"
deb=${debs[0]}
dpkg-deb --field "$deb"

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian found errors or warnings"

echo "== installing"
# What of the package's folders is there before it, so that the purge can be
# checked to leave exactly that.
dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$' >"$work/paths"
while read -r path; do
  [ ! -e "$path" ] || echo "$path"
done <"$work/paths" >"$work/before"
ours=1
dpkg --install "$deb" || fail "dpkg could not install the package (are its dependencies installed? scripts/setup)"

echo "== the checker on the installed sample quiz"
/usr/bin/kestrelon-check /usr/lib/kestrelon/Orvandel.txt || fail "kestrelon-check finds the sample quiz wanting"

echo "== the checker's manual page names the encodings its --help names"
help=$(/usr/bin/kestrelon-check --help | tr -s ' \n' '  ')
encodings=$(printf '%s' "$help" | sed -n 's/.*read in (\([^)]*\)).*/\1/p' | sed 's/, / /g; s/ or / /g')
[ -n "$encodings" ] || fail "kestrelon-check --help names no encodings"
page=$(zcat /usr/share/man/man1/kestrelon-check.1.gz)
for encoding in $encodings; do
  printf '%s' "$page" | grep -qF "$encoding" || fail "man kestrelon-check does not name the encoding $encoding"
done

echo "== the program on a display of its own"
# Empty homes for its settings: a first start, which opens the sample quiz beside
# the program.
mkdir -p "$work/home/config" "$work/home/runtime" && chmod 700 "$work/home/runtime"
XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/home/runtime XDG_DATA_HOME=$work/home/data \
  XDG_CACHE_HOME=$work/home/cache DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$windowcheck" "The First Forty Elements" -- /usr/bin/kestrelon ||
  fail "the installed program did not show its window and end when it was closed"

echo "== the checker window, as its desktop entry starts it, on the installed sample quiz"
grep -qx 'Exec=kestrelon-checker %f' /usr/share/applications/org.kestrelon.Kestrelon.Checker.desktop ||
  fail "no desktop entry for the checker window"
XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/home/runtime XDG_DATA_HOME=$work/home/data \
  XDG_CACHE_HOME=$work/home/cache DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$windowcheck" "Orvandel.txt - Kestrelon Quiz Checker" -- \
  /usr/bin/kestrelon-checker /usr/lib/kestrelon/Orvandel.txt ||
  fail "the installed checker window did not show and end when it was closed"

echo "== purging"
dpkg --purge kestrelon || fail "dpkg could not purge the package"
ours=0
installed && fail "dpkg still knows the package after the purge"
left=0
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    grep -qxF "$path" "$work/before" || { echo "left behind: $path" >&2; left=1; }
  elif grep -qxF "$path" "$work/before"; then
    echo "removed though it was there before: $path" >&2
    left=1
  fi
done <"$work/paths"
[ "$left" -eq 0 ] || fail "the purge did not leave the system as it was"
echo "debian package OK: $(basename "$deb")"
