#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what lands there.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
root=$2
prefix=/usr
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_layout: $*" >&2; exit 1; }
app_id=org.kestrelon.Kestrelon
appdir="$root$prefix/lib/kestrelon"

[ -x "$appdir/kestrelon" ] || fail "no program in $appdir"
cmp -s "$appdir/Orvandel.txt" "$(dirname "$0")/../../data/Orvandel.txt" || fail "no sample quiz beside the program"
[ -x "$root$prefix/bin/kestrelon" ] || fail "no launcher in bin/"
[ -x "$root$prefix/bin/kestrelon-checker" ] || fail "no checker window in bin/"
[ -f "$root$prefix/share/icons/hicolor/128x128/apps/$app_id.png" ] || fail "no icon"

desktop="$root$prefix/share/applications/$app_id.desktop"
metainfo="$root$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
checker="$root$prefix/share/applications/$app_id.Checker.desktop"
desktop-file-validate "$checker" || fail "the checker's desktop entry does not validate"
grep -qx 'Exec=kestrelon-checker %f' "$checker" || fail "the checker's desktop entry does not start kestrelon-checker"
appstreamcli validate --no-net --explain "$metainfo" || fail "metainfo does not validate"

# Offered under "Open with" for text files, as the desktop's own cache lists the
# programs for a type, and never made their default program: nothing installed names
# a default (mimeapps.list, a defaults.list).
cache=$(mktemp -d)
cp "$root$prefix/share/applications/"*.desktop "$cache/"
update-desktop-database "$cache"
grep -q "^text/plain=.*$app_id.desktop;" "$cache/mimeinfo.cache" || fail "not offered for text/plain files"
grep -q "$app_id.Checker.desktop" "$cache/mimeinfo.cache" && fail "the checker window is offered for text files"
rm -rf "$cache"
defaults=$(find "$root" -name mimeapps.list -o -name defaults.list)
[ -z "$defaults" ] || fail "makes itself a default program: $defaults"

# The launcher reaches the program wherever the tree is put: ask it to start one
# that exits at once, by a stand-in program in its place.
fake="$appdir/kestrelon"
mv "$fake" "$fake.real"
printf '#!/bin/sh\necho "started $0 $*"\n' > "$fake"
chmod +x "$fake"
out=$("$root$prefix/bin/kestrelon" --probe)
mv "$fake.real" "$fake"
case $out in
  "started $appdir/kestrelon --probe"|"started "*"/lib/kestrelon/kestrelon --probe") ;;
  *) fail "launcher started: $out" ;;
esac
echo "install layout OK"
