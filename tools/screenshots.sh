#!/usr/bin/env bash
# Draws the README's pictures with the screenshot tool from one recorded
# session, tools/screenshots.session: the disclaimer, the first list, a
# definition card, the wheel, a card read off it, the wheel zoomed and the
# search, named after the
# session's marks.
#
#   tools/screenshots.sh FT_SCREENSHOT OUT_DIR
set -euo pipefail
tool=$1 out=$2
"$tool" "$(dirname "$0")/screenshots.session" "$out"
