#!/usr/bin/env bash
# Draws the README's pictures with the screenshot tool: the first list, a
# definition card, the wheel and the disclaimer, each from a first launch.
#
#   tools/screenshots.sh FT_SCREENSHOT OUT_DIR
set -euo pipefail
tool=$1 out=$2
mkdir -p "$out"
unset FLAVOUR_TREE_DISPLAY  # the steps are placed on the default phone's screen
# A first launch shows the disclaimer, then the release notes: tap each card
# once it rests (logical px on the 720 x 1280 screen).
notices_away=(wait:50 360,640 wait:30 360,640)
"$tool" "$out/list.png" "${notices_away[@]}"
"$tool" "$out/card.png" "${notices_away[@]}" 360,288 360,160 360,288  # FRUITY, BERRY, RASPBERRY
"$tool" "$out/wheel.png" "${notices_away[@]}" 24,640 '400,900>700'     # the wheel's tab, then a turn
"$tool" "$out/notice.png" wait:60
