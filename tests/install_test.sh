#!/usr/bin/env bash
# `make install` and `make uninstall` into a staging folder: the program, its
# menu entry naming the installed program, and the icons, then nothing left.
#
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

DESTDIR=$stage "$src/tools/install.sh" install "$build" /opt/flavour
root=$stage/opt/flavour
[[ -x $root/bin/flavour_tree ]] || fail "no program in bin/"
[[ $("$root/bin/flavour_tree" --version) == "Flavour Tree, release 120" ]] || fail "the installed program"
entry=$root/share/applications/flavour-tree.desktop
grep -qx 'Exec=/opt/flavour/bin/flavour_tree' "$entry" || fail "the menu entry's Exec line: $(grep Exec "$entry")"
grep -qx 'Icon=flavour-tree' "$entry" || fail "the menu entry's icon"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
desktop-file-validate "$entry" || fail "the menu entry does not validate"
cmp -s "$src/assets/icons/icon.svg" "$root/share/icons/hicolor/scalable/apps/flavour-tree.svg" ||
  fail "the scalable icon"
png=$root/share/icons/hicolor/256x256/apps/flavour-tree.png
# A PNG's width and height are the big-endian words at bytes 16 and 20.
[[ $(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n') == 0000010000000100 ]] || fail "the 256 px icon's size"

DESTDIR=$stage "$src/tools/install.sh" uninstall /opt/flavour
left=$(find "$stage" -type f)
[[ -z $left ]] || fail "uninstall left: $left"
"$src/tools/install.sh" install "$build" relative/path 2>/dev/null && fail "a relative PREFIX was taken"
echo "install and uninstall: ok"
