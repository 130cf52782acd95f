#!/usr/bin/env bash
# Puts the desktop app, its menu entry and its icon under a prefix, or takes
# exactly those files away again. DESTDIR, when set, is put before every path
# written (for packagers); the menu entry names the program by its final path.
#
#   tools/install.sh install   BUILD_DIR PREFIX
#   tools/install.sh uninstall PREFIX
set -euo pipefail
cd "$(dirname "$0")/.."

action=${1:-}
case "$action" in
  install) [[ $# -eq 3 ]] || { echo "usage: $0 install BUILD_DIR PREFIX" >&2; exit 2; }
           build=$2; prefix=$3 ;;
  uninstall) [[ $# -eq 2 ]] || { echo "usage: $0 uninstall PREFIX" >&2; exit 2; }
             prefix=$2 ;;
  *) echo "usage: $0 install BUILD_DIR PREFIX | uninstall PREFIX" >&2; exit 2 ;;
esac
[[ "$prefix" == /* ]] || { echo "install.sh: PREFIX must be an absolute path, not '$prefix'" >&2; exit 2; }
root="${DESTDIR:-}$prefix"

# Every file the install writes, as the uninstall finds them.
bin=bin/flavour_tree
entry=share/applications/flavour-tree.desktop
svg=share/icons/hicolor/scalable/apps/flavour-tree.svg
png=share/icons/hicolor/256x256/apps/flavour-tree.png

if [[ "$action" == uninstall ]]; then
  removed=0
  for f in "$bin" "$entry" "$svg" "$png"; do
    if [[ -e "$root/$f" ]]; then rm -f "$root/$f"; removed=$((removed + 1)); fi
  done
  echo "Removed $removed of Flavour Tree's files from $root"
  exit 0
fi

for f in "$build/flavour_tree" "$build/art/icon-256.png"; do
  [[ -f "$f" ]] || { echo "install.sh: $f is missing: build the release first (make install does)" >&2; exit 1; }
done
install -D -m 755 "$build/flavour_tree" "$root/$bin"
install -d "$root/$(dirname "$entry")"
template=$(<platform/sdl/flavour-tree.desktop)
printf '%s\n' "${template//@BINDIR@/$prefix/bin}" >"$root/$entry"
chmod 644 "$root/$entry"
install -D -m 644 assets/icons/icon.svg "$root/$svg"
install -D -m 644 "$build/art/icon-256.png" "$root/$png"
echo "Installed Flavour Tree under $root: $bin, its menu entry and its icon"
