#!/usr/bin/env bash
# Fails on any include that reaches up: the parts are layered in the order
# README.md's "How it is built" states (the folders it names in backticks on
# its line with the arrows), and a file may include its own part or one below
# it, never one above. Prints each offending line. Tests, tools and
# benchmarks stand outside the layers and may include any part.
#   tools/check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

order=$(grep -m1 '→.*`runtime/`' README.md | grep -o '`[a-z_]*/`' | tr -d '`/' || true)
if [ -z "$order" ]; then
  echo "check-layers: README.md states no order of the parts (a line with → naming \`runtime/\`)" >&2
  exit 1
fi

files=()
for part in $order; do
  while IFS= read -r f; do files+=("$f"); done < <(find "$part" -name '*.cpp' -o -name '*.h')
done

awk -v order="$order" '
  BEGIN { n = split(order, parts, "\n"); for (i = 1; i <= n; ++i) rank[parts[i]] = i }
  match($0, /^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\//) {
    split(FILENAME, from, "/")
    to = substr($0, RSTART, RLENGTH)
    sub(/^[^"]*"/, "", to)
    sub(/\/$/, "", to)
    if ((to in rank) && rank[to] < rank[from[1]]) {
      printf "%s:%d: %s/ includes %s/, a part above it: %s\n", FILENAME, FNR, from[1], to, $0
      bad = 1
    }
  }
  END { exit bad }
' "${files[@]}" || {
  echo "check-layers: the order is $(echo $order | sed 's/ / → /g') (README.md)" >&2
  exit 1
}
