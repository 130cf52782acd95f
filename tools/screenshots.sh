#!/usr/bin/env bash
# Draws the README's pictures with the screenshot tool from one recorded
# session, tools/screenshots.session: the disclaimer, the first list, a
# definition card, the wheel, a card read off it, the wheel zoomed and the
# search, named after the
# session's marks; and a card in Japanese and in Korean
# (tools/card_in_language.session).
#
#   tools/screenshots.sh FT_SCREENSHOT OUT_DIR
set -euo pipefail
tool=$1 out=$2
"$tool" "$(dirname "$0")/screenshots.session" "$out"
for code in ja ko; do
  session=$(mktemp)
  sed "s/@CODE@/$code/g" "$(dirname "$0")/card_in_language.session" >"$session"
  "$tool" "$session" "$out"
  rm -f "$session"
done
